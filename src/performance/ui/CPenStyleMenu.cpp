#include "performance/ui/CPenStyleMenu.h"

#include "display/ui/TimeGraphWnd.h"

#include <QPainter>
#include <QPixmap>

namespace performance::ui {

CPenStyleMenu::CPenStyleMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("penStyleMenu");
    for (int style = 0; style < 5; ++style) {
        QAction* action = addAction(StyleIcon(style), QString());
        action->setData(style);
    }
    setStyleSheet("QMenu::icon { width: 40px; height: 15px; }");
}

QIcon CPenStyleMenu::StyleIcon(int style, std::uint32_t colorRef) {
    QPixmap picture(40, 15);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(display::ui::ColorOfRef(colorRef), 1, display::ui::PenStyleOf(style)));
    p.drawLine(2, 7, 38, 7);
    return QIcon(picture);
}

int CPenStyleMenu::Choose(const QPoint& where) {
    QAction* chosen = exec(where);
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace performance::ui
