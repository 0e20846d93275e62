#pragma once

#include "exerciser/ui/ExerciserWindowServices.h"

#include <QObject>
#include <QPointer>

namespace shell::ui {
class Shell;
}

namespace exerciser::ui {

// The window half of the Master and Target types: File New, Open and Save of their documents and
// their windows, registered with the shell's window manager. Goes before the shell does.
class ExerciserWindows : public QObject {
    Q_OBJECT
public:
    ExerciserWindows(const ExerciserWindowServices& services, shell::ui::Shell& shell, int masterType,
                     int targetType);
    ~ExerciserWindows() override;

private:
    ExerciserWindowServices services;
    QPointer<shell::ui::Shell> shell;
    int masterType;
    int targetType;
};

} // namespace exerciser::ui
