#pragma once

#include <optional>
#include <vector>

namespace app {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The main window at first start: at most 900 x 600, centred on the screen's available area.
Rect MainFrameRect(const Rect& screen);
// The main window at start: where it was when it last closed, moved and shrunk into the screen's
// available area where the screen has changed since; the first-start rule without a usable saved one.
Rect StartMainFrameRect(const Rect& screen, const std::optional<Rect>& saved);

// Window > Cascade: `count` windows, each `step` pixels right of and below the one before (starting
// over at the corner when the next would leave the area), all of one size that leaves room for the
// steps but never less than two thirds of the area.
std::vector<Rect> CascadeRects(const Rect& area, int count, int step);
// Window > Tile: `count` windows side by side in rows and columns that fill the area exactly; a last
// row with fewer windows shares the full width.
std::vector<Rect> TileRects(const Rect& area, int count);

} // namespace app
