#pragma once

#include <QMenu>

namespace performance::ui {

// The pop-up menu of the five pen styles, each drawn as a 40 x 15 line sample.
class CPenStyleMenu : public QMenu {
    Q_OBJECT
public:
    explicit CPenStyleMenu(QWidget* parent = nullptr);

    // The picture of a style's line, as the menu and the Style buttons show it.
    static QIcon StyleIcon(int style, std::uint32_t colorRef = 0);
    // Shows the menu at `where`; the style chosen, or -1.
    int Choose(const QPoint& where);
};

} // namespace performance::ui
