#pragma once

namespace app {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The main window at start: at most 900 x 600, centred on the screen's available area.
inline Rect MainFrameRect(const Rect& screen) {
    Rect r;
    r.width = screen.width < 900 ? screen.width : 900;
    r.height = screen.height < 600 ? screen.height : 600;
    r.x = screen.x + (screen.width - r.width) / 2;
    r.y = screen.y + (screen.height - r.height) / 2;
    return r;
}

} // namespace app
