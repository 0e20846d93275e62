#pragma once

#include <string>

namespace platform {

// The answer to a Yes/No/Cancel question.
enum class Answer { Yes, No, Cancel };

// Shows the program's messages to the user: a modal message with an OK button, or a Yes/No question.
// Called from any thread; an implementation for windows posts messages from worker threads instead of
// blocking them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& text, bool topmost = true) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
    // A question that may also be cancelled; where the sink cannot offer Cancel it asks Yes/No.
    virtual Answer AskYesNoCancel(const std::string& text) {
        return AskYesNo(text) ? Answer::Yes : Answer::No;
    }
};

} // namespace platform
