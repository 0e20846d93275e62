#pragma once

#include "performance/ui/PerformanceWindowServices.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace shell::ui {
class Shell;
}

namespace performance::ui {

class CPerformanceChild;

// The window half of the performance type: it gives the shell's window manager the performance
// documents (File New of the five chart kinds, File Open of ".per" files) and their windows, and adds
// File > Export of the readings. The documents and windows belong to the window manager; it goes
// before the shell does.
class PerformanceWindows : public QObject {
    Q_OBJECT
public:
    PerformanceWindows(const PerformanceWindowServices& services, shell::ui::Shell& shell,
                       int performanceType);
    ~PerformanceWindows() override;

    const PerformanceCommands& Commands() const { return commands; }
    // The performance windows, in the order they were shown.
    std::vector<CPerformanceChild*> Frames() const;

private:
    PerformanceWindowServices services;
    QPointer<shell::ui::Shell> commandShell;
    const int performanceType;
    PerformanceCommands commands;
};

} // namespace performance::ui
