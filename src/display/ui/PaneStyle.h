#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>

namespace display::ui {

// What the trace panes draw with: colours as the settings store them (0x00BBGGRR) and the fonts.
QColor ColourOf(std::uint32_t bgr);
// The value font: `Quillon` of height 14 when it is installed and of fixed pitch, else the system's
// fixed font. A cell height of 14 holds an em of about four fifths of it.
QFont ValueFont();
QFont ArialFont(int pixels, bool bold);

} // namespace display::ui
