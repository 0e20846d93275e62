#pragma once

#include "platform/MessageSink.h"

namespace platform {

// Writes messages to standard error, for command-line tools; questions are answered No.
class StderrMessageSink : public MessageSink {
public:
    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override;
};

} // namespace platform
