#pragma once

#include "checks/ui/ChecksWindowServices.h"

#include <QPointer>

namespace shell::ui {
class Shell;
}

namespace checks::ui {

// The window half of anomaly detection and the backplane test: it gives the shell's window manager
// both document types, each on the list of the board connected when the document is made, and their
// windows. Takes them back when it goes; goes before the shell does.
class ChecksWindows {
public:
    ChecksWindows(const ChecksWindowServices& services, shell::ui::Shell& shell, int anomalyType,
                  int backplaneType);
    ~ChecksWindows();
    ChecksWindows(const ChecksWindows&) = delete;
    ChecksWindows& operator=(const ChecksWindows&) = delete;

private:
    ChecksWindowServices services;
    QPointer<shell::ui::Shell> shell;
    int anomalyType;
    int backplaneType;
};

} // namespace checks::ui
