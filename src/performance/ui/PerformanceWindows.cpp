#include "performance/ui/PerformanceWindows.h"

#include "link/AnalyzerLink.h"
#include "performance/CPerformanceDoc.h"
#include "performance/ui/CPerformanceChild.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace performance::ui {

PerformanceWindows::PerformanceWindows(const PerformanceWindowServices& base, shell::ui::Shell& shell,
                                       int performanceType)
    : services(base), commandShell(&shell), performanceType(performanceType) {
    commands.exportCsv = shell.AddCommand(
        {shell::CommandId::None, "&Readings as CSV...", "Export the readings as comma-separated values"},
        {"&File", "E&xport"});

    platform::ui::DocumentKind<CPerformanceDoc> kind;
    // The variant of a New item is its chart kind.
    kind.create = [this](int variant) {
        auto doc = std::make_unique<CPerformanceDoc>(services.link.Capabilities());
        doc->SetChartKind(variant);
        return doc;
    };
    kind.open = [this](const std::string& path) {
        return CPerformanceDoc::Read(path, services.link.Capabilities(), services.messages);
    };
    kind.frame = [this](CPerformanceDoc& doc, int) -> platform::ui::DocumentFrame* {
        return new CPerformanceChild(doc, services, commands);
    };
    shell.Windows().RegisterType(performanceType, std::move(kind));
}

PerformanceWindows::~PerformanceWindows() {
    if (!commandShell)
        return;
    // The windows go now, each stopping its run, while the link they talk to is still here.
    for (CPerformanceChild* frame : Frames())
        delete frame;
    commandShell->Windows().RemoveType(performanceType);
}

std::vector<CPerformanceChild*> PerformanceWindows::Frames() const {
    std::vector<CPerformanceChild*> frames;
    if (!commandShell)
        return frames;
    for (platform::ui::DocumentFrame* frame : commandShell->Windows().Frames())
        if (auto* performance = dynamic_cast<CPerformanceChild*>(frame))
            frames.push_back(performance);
    return frames;
}

} // namespace performance::ui
