#pragma once

#include <QString>

class QWidget;

namespace exerciser::ui {

// The dialog of a window's File button: a data file to read from, or a new one a read run will write,
// so a name that does not exist yet may be typed. Filters "Data Files (*.dat)" and "All Files (*.*)",
// default extension dat; the chosen path, or empty when cancelled.
QString PickDataFile(QWidget* parent, const QString& caption, const QString& start);

} // namespace exerciser::ui
