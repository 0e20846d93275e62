#include "exerciser/ui/ExerciserWindows.h"

#include "exerciser/CMasterDoc.h"
#include "exerciser/CTargetDoc.h"
#include "exerciser/ui/CMasterChild.h"
#include "exerciser/ui/CTargetChild.h"
#include "link/AnalyzerLink.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace exerciser::ui {

ExerciserWindows::ExerciserWindows(const ExerciserWindowServices& s, shell::ui::Shell& shell, int masterType,
                                   int targetType)
    : services(s), shell(&shell), masterType(masterType), targetType(targetType) {
    BoardQuery board = [link = &services.link] { return link->Capabilities(); };

    platform::ui::DocumentKind<CMasterDoc> master;
    master.create = [board](int) { return std::make_unique<CMasterDoc>(board); };
    master.open = [board, this](const std::string& path) {
        return CMasterDoc::Read(path, board, services.messages);
    };
    master.frame = [this](CMasterDoc& doc, int) { return new CMasterChild(doc, services); };
    shell.Windows().RegisterType(masterType, std::move(master));

    platform::ui::DocumentKind<CTargetDoc> target;
    target.create = [board](int) { return std::make_unique<CTargetDoc>(board); };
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
