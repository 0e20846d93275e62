#pragma once

#include <QDialog>

namespace app::ui {

// "About Quillon!": the program's icon, its version line and OK.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

} // namespace app::ui
