#include "exerciser/ui/ExerciserWindows.h"

#include "exerciser/CMasterDoc.h"
#include "exerciser/CTargetDoc.h"
#include "exerciser/ui/CMasterChild.h"
#include "exerciser/ui/CTargetChild.h"
#include "link/AnalyzerLink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace exerciser::ui {

namespace keys = platform::keys;

ExerciserWindows::ExerciserWindows(const ExerciserWindowServices& s, shell::ui::Shell& shell, int masterType,
                                   int targetType)
    : services(s), shell(&shell), masterType(masterType), targetType(targetType) {
    BoardQuery board = [link = &services.link] { return link->Capabilities(); };

    platform::ui::DocumentKind<CMasterDoc> master;
    // A new document starts with the data file last chosen in a window of its kind.
    master.create = [board, this](int) {
        auto doc = std::make_unique<CMasterDoc>(board);
        MasterCommand command;
        command.dataFile = services.profile.GetString(keys::kSetup, keys::kLastMasterDataFile, "");
        doc->SetCommand(command);
        return doc;
    };
    master.open = [board, this](const std::string& path) {
        return CMasterDoc::Read(path, board, services.messages);
    };
    master.frame = [this](CMasterDoc& doc, int) { return new CMasterChild(doc, services); };
    shell.Windows().RegisterType(masterType, std::move(master));

    platform::ui::DocumentKind<CTargetDoc> target;
    target.create = [board, this](int) {
        auto doc = std::make_unique<CTargetDoc>(board);
        TargetSetup setup;
        setup.dataFile = services.profile.GetString(keys::kSetup, keys::kLastTargetDataFile, "");
        doc->SetSetup(setup);
        return doc;
    };
    target.open = [board, this](const std::string& path) {
        return CTargetDoc::Read(path, board, services.messages);
    };
    target.frame = [this](CTargetDoc& doc, int) { return new CTargetChild(doc, services); };
    shell.Windows().RegisterType(targetType, std::move(target));
}

ExerciserWindows::~ExerciserWindows() {
    if (!shell)
        return;
    shell->Windows().RemoveType(masterType);
    shell->Windows().RemoveType(targetType);
}

} // namespace exerciser::ui
