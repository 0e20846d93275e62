#include "exerciser/ui/QtRunTimer.h"

namespace exerciser::ui {

QtRunTimer::QtRunTimer() {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        auto tick = std::move(pending);
        pending = nullptr;
        if (tick)
            tick();
    });
}

void QtRunTimer::Start(int ms, std::function<void()> tick) {
    pending = std::move(tick);
    timer.start(ms);
}

void QtRunTimer::Kill() {
    timer.stop();
    pending = nullptr;
}

} // namespace exerciser::ui
