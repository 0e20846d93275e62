#include "app/BackgroundConnect.h"

#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "platform/WaitHelper.h"

namespace app {

BackgroundConnect::~BackgroundConnect() {
    Join();
}

void BackgroundConnect::Join() {
    if (thread.joinable())
        thread.join();
}

void BackgroundConnect::Start(Steps steps) {
    Wait();
    Join();
    finishing = std::move(steps.finished);
    if (!finishing)
        finishing = [] {};
    threadDone = false;
    thread =
        std::thread([this, identified = std::move(steps.identified), atEnd = std::move(steps.linkWorkAtEnd)] {
            link.BeginConnect();
            ConnectSequence(link, profile, waiter).Run(atEnd, [this, &identified] {
                if (identified)
                    post(identified);
            });
            link.EndConnect();
            threadDone = true;
            post([this] { Finish(); });
        });
}

void BackgroundConnect::Finish() {
    if (!finishing)
        return;
    std::function<void()> step = std::move(finishing);
    finishing = nullptr;
    step();
}

void BackgroundConnect::Wait() {
    if (!Running())
        return;
    waiter.WaitUntil([this] { return threadDone.load(); }, 10);
    Join();
    Finish();
}

} // namespace app
