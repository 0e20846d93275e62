#pragma once

#include "exerciser/RunTimer.h"

#include <QTimer>

namespace exerciser::ui {

// A run's window timer: one tick from the event loop, killed with the window.
class QtRunTimer : public RunTimer {
public:
    QtRunTimer();
    void Start(int ms, std::function<void()> tick) override;
    void Kill() override;
    bool Running() const override { return timer.isActive(); }

private:
    QTimer timer;
    std::function<void()> pending;
};

} // namespace exerciser::ui
