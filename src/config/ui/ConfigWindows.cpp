#include "config/ui/ConfigWindows.h"

#include "config/CComplianceDoc.h"
#include "config/CConfigDoc.h"
#include "config/ui/CComplianceChild.h"
#include "config/ui/CConfigChild.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace config::ui {

ConfigWindows::ConfigWindows(const Base& base, shell::ui::Shell& commandShell,
                             const platform::DataFolders& dataFolders, int configType, int complianceType,
                             const std::string& databasePath)
    : folders(dataFolders), services{base.link,  base.profile, base.messages, base.waiter,
                                     base.clock, folders,      database,      databaseError},
      shell(&commandShell), configType(configType), complianceType(complianceType) {
    database.Load(databasePath, databaseError);

    platform::ui::DocumentKind<CConfigDoc> config;
    config.create = [this](int) { return std::make_unique<CConfigDoc>(folders, services.messages); };
    config.open = [this](const std::string& path) {
        return CConfigDoc::Read(path, folders, services.messages);
    };
    config.frame = [this](CConfigDoc& doc, int) { return new CConfigChild(doc, services); };
    commandShell.Windows().RegisterType(configType, std::move(config));

    platform::ui::DocumentKind<CComplianceDoc> compliance;
    compliance.create = [this](int) { return std::make_unique<CComplianceDoc>(folders, services.messages); };
    compliance.open = [this](const std::string& path) {
        auto doc = std::make_unique<CComplianceDoc>(folders, services.messages);
        if (!doc->ReadFile(path, services.messages))
            return std::unique_ptr<CComplianceDoc>();
        doc->SetPath(path);
        doc->SetModified(false);
        return doc;
    };
    compliance.frame = [this](CComplianceDoc& doc, int) { return new CComplianceChild(doc, services); };
    commandShell.Windows().RegisterType(complianceType, std::move(compliance));
}

ConfigWindows::~ConfigWindows() {
    if (!shell)
        return;
    platform::ui::WindowManager& windows = shell->Windows();
    windows.RemoveType(configType);
    windows.RemoveType(complianceType);
    // The windows use the services held here: they go first, their documents with them.
    std::vector<platform::ui::DocumentFrame*> mine;
    for (platform::ui::DocumentFrame* frame : windows.Frames())
        if (const int type = windows.TypeOf(frame->GetDocument());
            type == configType || type == complianceType)
            mine.push_back(frame);
    for (platform::ui::DocumentFrame* frame : mine)
        delete frame;
}

} // namespace config::ui
