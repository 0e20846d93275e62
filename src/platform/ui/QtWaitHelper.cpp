/*
 * Waits in steps of about a millisecond until a deadline passes or a condition holds, and runs the
 * event loop between checks when called on the application object's thread. WaitUntil repeats such
 * waits and Pause makes a single one without a condition.
 */
#include "platform/ui/QtWaitHelper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace platform {

namespace {

bool OnUiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

bool QtWaitHelper::Spin(int ms, const std::function<bool()>& done) {
    const std::int64_t end = clock.NowMs() + ms;
    const bool ui = OnUiThread();
    while (true) {
        if (done && done())
            return true;
        if (clock.NowMs() >= end)
            return false;
        // With nothing pending, processEvents returns at once, so the sleep below keeps the loop
        // from spinning.
        if (ui)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
        clock.SleepMs(1);
    }
}

bool QtWaitHelper::WaitUntil(const std::function<bool()>& done, int stepMs, int maxSteps) {
    for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
        if (done())
            return true;
        if (Spin(stepMs, done))
            return true;
    }
    // With `maxSteps` 0 the loop never runs, and this is the single check.
    return done();
}

void QtWaitHelper::Pause(int ms) {
    Spin(ms, {});
}

} // namespace platform
