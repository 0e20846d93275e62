#include "stimulus/ui/StimulusWindows.h"

#include "link/AnalyzerLink.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/ui/CStimulusChild.h"

#include <QMdiArea>

namespace stimulus::ui {

StimulusWindows::StimulusWindows(const StimulusWindowServices& base, shell::ui::Shell& shell, int type)
    : services(base), commandShell(&shell), windows(shell.Windows()), stimulusType(type) {
    platform::ui::DocumentKind<CStimulusDoc> kind;
    // A program is made for the board connected now: its lists follow the bus kind, its events the
    // board's event count.
    kind.create = [this](int) {
        return std::make_unique<CStimulusDoc>(services.catalogs, services.link.Capabilities());
    };
    kind.open = [this](const std::string& path) {
        return CStimulusDoc::Read(path, services.catalogs, services.link.Capabilities(), services.messages);
    };
    kind.frame = [this](CStimulusDoc& doc, int) -> platform::ui::DocumentFrame* {
        auto* child = new CStimulusChild(doc, services);
        child->FitInto(*windows.Area().viewport());
        return child;
    };
    windows.RegisterType(stimulusType, std::move(kind));
}

StimulusWindows::~StimulusWindows() {
    if (!commandShell)
        return;
    windows.RemoveType(stimulusType);
    for (CStimulusChild* frame : Frames())
        delete frame;
}

std::vector<CStimulusChild*> StimulusWindows::Frames() const {
    std::vector<CStimulusChild*> frames;
    for (platform::ui::DocumentFrame* f : windows.Frames())
        if (auto* stimulus = qobject_cast<CStimulusChild*>(f))
            frames.push_back(stimulus);
    return frames;
}

} // namespace stimulus::ui
