#include "app/ui/DialogTitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>

namespace app::ui {

namespace {

// The title bar's icon and its minimize, maximize and close buttons.
constexpr int kTitleBarButtons = 140;

} // namespace

int DialogTitleRoom::WidthFor(const QString& title) {
    // Window managers draw titles a little larger and bolder than the application's font.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtons;
}

bool DialogTitleRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            const int wanted = WidthFor(dialog->windowTitle());
            if (dialog->width() < wanted && dialog->maximumWidth() >= wanted)
                dialog->resize(wanted, dialog->height());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app::ui
