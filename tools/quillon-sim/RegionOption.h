#pragma once

#include "sim/SimWindowDevice.h"

#include <optional>
#include <string>

namespace simtool {

// --region BASE,SIZE[,KIND]: a memory region on the simulated bus that keeps what is written, answering
// at once, or as KIND says: "retry" (twice before each cycle's data), "disconnect" (after every 4 bytes)
// or "stall" (never ready). BASE and SIZE are numbers in C notation (0x for hexadecimal). None when the
// text is not of that form.
std::optional<sim::SimWindowDevice::Setup> ParseRegion(const std::string& text);

} // namespace simtool
