#pragma once

#include "platform/MessageSink.h"

#include <mutex>
#include <vector>

namespace analyzer {

// Holds back the messages raised while the link's queue lock is held (by the transports and the
// engine) and shows them once the lock is released, so no lock is held while a message box is up.
class DeferredMessageSink : public platform::MessageSink {
public:
    explicit DeferredMessageSink(platform::MessageSink& target) : target(target) {}

    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override { return target.AskYesNo(text); }
    platform::Answer AskYesNoCancel(const std::string& text) override { return target.AskYesNoCancel(text); }
    // Shows what was held back, in order. Called without the queue lock.
    void Flush();

private:
    platform::MessageSink& target;
    std::mutex lock;
    std::vector<std::pair<std::string, bool>> held;
};

} // namespace analyzer
