#pragma once

#include <string>

namespace platform {

// Shows the program's messages to the user: a modal message with an OK button, or a Yes/No question.
// Called from any thread; an implementation for windows posts messages from worker threads instead of
// blocking them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& text, bool topmost = true) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
};

} // namespace platform
