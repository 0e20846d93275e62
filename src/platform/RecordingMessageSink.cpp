/*
 * Appends the text of messages and questions to one list in call order and answers from two
 * separate presets, one for each kind of question. The mutex guards the list, so threads may
 * report while another reads.
 */
#include "platform/RecordingMessageSink.h"

#include <algorithm>

namespace platform {

void RecordingMessageSink::Show(const std::string& text, bool) {
    std::lock_guard guard(lock);
    messages.push_back(text);
}

bool RecordingMessageSink::AskYesNo(const std::string& text) {
    std::lock_guard guard(lock);
    messages.push_back(text);
    return answer;
}

Answer RecordingMessageSink::AskYesNoCancel(const std::string& text) {
    std::lock_guard guard(lock);
    messages.push_back(text);
    return threeWay;
}

// Returns a copy made under the lock, so the caller can walk it while messages still arrive.
std::vector<std::string> RecordingMessageSink::Messages() const {
    std::lock_guard guard(lock);
    return messages;
}

// Matches a whole message exactly; a part of one is not found.
bool RecordingMessageSink::Contains(const std::string& text) const {
    std::lock_guard guard(lock);
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

void RecordingMessageSink::Clear() {
    std::lock_guard guard(lock);
    messages.clear();
}

} // namespace platform
