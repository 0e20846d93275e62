#pragma once

#include "platform/MessageSink.h"

#include <mutex>
#include <vector>

namespace platform {

// Keeps every message shown, for tests; questions get a preset answer.
class RecordingMessageSink : public MessageSink {
public:
    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override;
    // Answers with the preset three-way answer, Yes until one is set.
    Answer AskYesNoCancel(const std::string& text) override;

    std::vector<std::string> Messages() const;
    bool Contains(const std::string& text) const;
    void Clear();
    void SetAnswer(bool yes) { answer = yes; }
    void SetAnswer(Answer three) { threeWay = three; }

private:
    mutable std::mutex lock;
    std::vector<std::string> messages;
    bool answer = true;
    Answer threeWay = Answer::Yes;
};

} // namespace platform
