#pragma once

#include <QIcon>
#include <QString>

namespace shell::ui {

// The tool bar's pictures, drawn here (16 x 15) so that the program carries its own.
QIcon ToolIcon(const QString& name);
// The program's icon: the analyzer's probe over a trace.
QIcon ProgramIcon();

} // namespace shell::ui
