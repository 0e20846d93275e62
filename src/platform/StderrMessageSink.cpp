/*
 * Prints messages and questions as lines on standard error without waiting for input; the
 * inherited three-way question goes through AskYesNo and so also yields No.
 */
#include "platform/StderrMessageSink.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
// One lock for all sinks of this class, because they share the one stream.
std::mutex outputLock;
}

void StderrMessageSink::Show(const std::string& text, bool) {
    std::lock_guard guard(outputLock);
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool StderrMessageSink::AskYesNo(const std::string& text) {
    std::lock_guard guard(outputLock);
    std::fprintf(stderr, "%s [No]\n", text.c_str());
    return false;
}

} // namespace platform
