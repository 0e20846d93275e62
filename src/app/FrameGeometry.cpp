/*
 * Computes window rectangles from plain integers: the main window's place on the screen, and the
 * cascade and tile layouts inside an area. The functions keep no state, and StartMainFrameRect
 * falls back on MainFrameRect.
 */
#include "app/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Smaller than this, a saved window is taken for a broken setting.
constexpr int kSmallestSaved = 200;

} // namespace

Rect MainFrameRect(const Rect& screen) {
    Rect r;
    r.width = std::min(screen.width, 900);
    r.height = std::min(screen.height, 600);
    r.x = screen.x + (screen.width - r.width) / 2;
    r.y = screen.y + (screen.height - r.height) / 2;
    return r;
}

Rect StartMainFrameRect(const Rect& screen, const std::optional<Rect>& saved) {
    if (!saved || saved->width < kSmallestSaved || saved->height < kSmallestSaved)
        return MainFrameRect(screen);
    Rect r = *saved;
    r.width = std::min(r.width, screen.width);
    r.height = std::min(r.height, screen.height);
    // The size is cut before the position because clamp needs a lower bound no greater than its
    // upper one, which holds once the window is no larger than the screen.
    r.x = std::clamp(r.x, screen.x, screen.x + screen.width - r.width);
    r.y = std::clamp(r.y, screen.y, screen.y + screen.height - r.height);
    return r;
}

std::vector<Rect> CascadeRects(const Rect& area, int count, int step) {
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    step = std::max(step, 1);
    const int offsets = step * (count - 1);
    const int width = std::max(area.width - offsets, area.width * 2 / 3);
    const int height = std::max(area.height - offsets, area.height * 2 / 3);
    // In a 900 x 600 area with step 30, 20 windows are 600 x 400 each; the height leaves room for
    // 200 / 30 = 6 steps, so there are 7 positions and the eighth window is back at the corner.
    const int positions = 1 + std::min((area.width - width) / step, (area.height - height) / step);
    for (int i = 0; i < count; ++i) {
        const int k = i % positions;
        rects.push_back({area.x + k * step, area.y + k * step, width, height});
    }
    return rects;
}

std::vector<Rect> TileRects(const Rect& area, int count) {
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    // Five windows give 3 columns and 2 rows, with 2 windows in the last row.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    for (int row = 0; row < rows; ++row) {
        const int inRow = row == rows - 1 ? count - columns * (rows - 1) : columns;
        const int top = area.y + area.height * row / rows;
        const int bottom = area.y + area.height * (row + 1) / rows;
        for (int column = 0; column < inRow; ++column) {
            // Neighbours compute their common edge by the same formula, so rounding leaves no gap:
            // a width of 100 shared by three gives 33, 33 and 34.
            const int left = area.x + area.width * column / inRow;
            const int right = area.x + area.width * (column + 1) / inRow;
            rects.push_back({left, top, right - left, bottom - top});
        }
    }
    return rects;
}

} // namespace app
