/*
 * Turns stored colour numbers into Qt colours and builds the pixel-sized fonts that the panes draw
 * and measure with.
 */
#include "display/ui/PaneStyle.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace display::ui {

QColor ColourOf(std::uint32_t bgr) {
    // Red sits in the low byte: 0x000000FF gives pure red and 0x00FF0000 pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont ValueFont() {
    QFont font("Quillon");
    if (!font.exactMatch() || !QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

QFont ArialFont(int pixels, bool bold) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace display::ui
