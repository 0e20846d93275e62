#pragma once

#include "stimulus/ui/StimulusWindowServices.h"

#include <QPointer>

#include <vector>

namespace platform::ui {
class WindowManager;
}
namespace shell::ui {
class Shell;
}

namespace stimulus::ui {

class CStimulusChild;

// The window half of the stimulus type: it gives the shell's window manager the stimulus documents
// (File New, Open and Save of .stm files) and their windows. Goes before the shell does.
class StimulusWindows {
public:
    StimulusWindows(const StimulusWindowServices& services, shell::ui::Shell& shell, int stimulusType);
    ~StimulusWindows();
    StimulusWindows(const StimulusWindows&) = delete;
    StimulusWindows& operator=(const StimulusWindows&) = delete;

    // The stimulus windows, in the order they were shown.
    std::vector<CStimulusChild*> Frames() const;

private:
    StimulusWindowServices services;
    QPointer<shell::ui::Shell> commandShell;
    platform::ui::WindowManager& windows;
    const int stimulusType;
};

} // namespace stimulus::ui
