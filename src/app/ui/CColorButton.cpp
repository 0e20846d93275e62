/*
 * Keeps a colour as a packed integer, paints it as a swatch and lets a click replace it. The click
 * runs Choose, which asks the shared chooser and announces only confirmed choices; SetColour
 * repaints without a signal. The two converters bridge the packed form and QColor.
 */
#include "app/ui/CColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace app::ui {

namespace {

// One chooser serves all buttons. As a function-local static it is built on first use, and the
// reference lets SetChooser replace it for every button.
CColorButton::Chooser& ChooserRef() {
    static CColorButton::Chooser chooser = [](std::uint32_t current,
                                              QWidget* parent) -> std::optional<std::uint32_t> {
        const QColor chosen = QColorDialog::getColor(CColorButton::ToQColor(current), parent);
        if (!chosen.isValid())
            return std::nullopt;
        return CColorButton::FromQColor(chosen);
    };
    return chooser;
}

} // namespace

CColorButton::CColorButton(std::uint32_t c, QWidget* parent) : QPushButton(parent), colour(c) {
    setMinimumSize(40, 22);
    connect(this, &QPushButton::clicked, this, &CColorButton::Choose);
}

void CColorButton::SetChooser(Chooser chooser) {
    ChooserRef() = std::move(chooser);
}

// Red is the lowest byte, unlike in QRgb: 0x00FF8040 gives red 64, green 128, blue 255.
QColor CColorButton::ToQColor(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::uint32_t CColorButton::FromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

void CColorButton::SetColour(std::uint32_t value) {
    colour = value & 0xFFFFFF;
    update();
}

void CColorButton::Choose() {
    if (const auto chosen = ChooserRef()(colour, this)) {
        SetColour(*chosen);
        Q_EMIT ColourChanged();
    }
}

void CColorButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    p.fillRect(rect().adjusted(5, 5, -5, -5), ToQColor(colour));
}

} // namespace app::ui
