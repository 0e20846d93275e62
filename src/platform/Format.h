#pragma once

#include <string>

namespace platform {

// printf-style formatting into a string: the program's message texts are written with %d and %s.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
