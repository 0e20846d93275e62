/*
 * Formats in two passes over the same arguments: the first only measures, the second writes into a
 * buffer of that size.
 */
#include "platform/Format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up the va_list it gets, so it works on a copy and args stays unread
    // for the second pass.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A negative size means the formatting failed; the result is then an empty string.
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    return text;
}

} // namespace platform
