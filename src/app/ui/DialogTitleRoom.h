#pragma once

#include <QObject>

namespace app::ui {

// Gives every dialog the width its title needs, so that the window manager does not cut the title
// short ("Comm…"): as a dialog is shown, its width grows to the title's text plus room for the title
// bar's buttons. Installed on the application.
class DialogTitleRoom : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The width a window titled `title` needs.
    static int WidthFor(const QString& title);
};

} // namespace app::ui
