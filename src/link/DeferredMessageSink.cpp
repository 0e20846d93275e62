/*
 * Collects messages under its own mutex and forwards them to the target when flushed.
 */
#include "link/DeferredMessageSink.h"

namespace analyzer {

void DeferredMessageSink::Show(const std::string& text, bool topmost) {
    std::lock_guard guard(lock);
    held.emplace_back(text, topmost);
}

void DeferredMessageSink::Flush() {
    std::vector<std::pair<std::string, bool>> shown;
    {
        // Swapping under the mutex lets the target run unlocked; messages added meanwhile wait for
        // the next flush.
        std::lock_guard guard(lock);
        shown.swap(held);
    }
    for (const auto& [text, topmost] : shown)
        target.Show(text, topmost);
}

} // namespace analyzer
