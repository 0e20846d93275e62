#include "checks/ui/ChecksWindows.h"

#include "checks/ui/CAnomalyDetectionChild.h"
#include "checks/ui/CBackplaneTestChild.h"
#include "link/AnalyzerLink.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace checks::ui {

ChecksWindows::ChecksWindows(const ChecksWindowServices& services, shell::ui::Shell& shell, int anomalyType,
                             int backplaneType)
    : services(services), shell(&shell), anomalyType(anomalyType), backplaneType(backplaneType) {
    platform::ui::DocumentKind<CAnomalyDetectionDoc> anomaly;
    anomaly.create = [this](int) {
        return std::make_unique<CAnomalyDetectionDoc>(
            AnomalyChecklist::For(this->services.link.Capabilities()));
    };
    anomaly.open = [this](const std::string& path) {
        return CAnomalyDetectionDoc::Read(path, AnomalyChecklist::For(this->services.link.Capabilities()),
                                          this->services.messages);
    };
    anomaly.frame = [this](CAnomalyDetectionDoc& doc, int) {
        return new CAnomalyDetectionChild(doc, this->services);
    };
    shell.Windows().RegisterType(anomalyType, std::move(anomaly));

    platform::ui::DocumentKind<CBackplaneTestDoc> backplane;
    backplane.create = [this](int) {
        return std::make_unique<CBackplaneTestDoc>(
            BackplaneSignalList::For(this->services.link.Capabilities()));
    };
    backplane.open = [this](const std::string& path) {
        return CBackplaneTestDoc::Read(path, BackplaneSignalList::For(this->services.link.Capabilities()),
                                       this->services.messages);
    };
    backplane.frame = [this](CBackplaneTestDoc& doc, int) {
        return new CBackplaneTestChild(doc, this->services);
    };
    shell.Windows().RegisterType(backplaneType, std::move(backplane));
}

ChecksWindows::~ChecksWindows() {
    if (!shell)
        return;
    // The windows go while the link they talk to is still here; their documents go with them.
    const std::vector<platform::ui::DocumentFrame*> frames = shell->Windows().Frames();
    for (platform::ui::DocumentFrame* frame : frames)
        if (dynamic_cast<CAnomalyDetectionChild*>(frame) || dynamic_cast<CBackplaneTestChild*>(frame))
            delete frame;
    shell->Windows().RemoveType(anomalyType);
    shell->Windows().RemoveType(backplaneType);
}

} // namespace checks::ui
