#pragma once

#include "link/LinkCommandId.h"
#include "link/Transport.h"

#include <cstdint>

namespace analyzer {

// How many whole seconds a command state may wait for its reply. On a serial line whose rate the probe
// found, the base (60 s for the start-search command, else 4 s on VME boards and 2 s on the others)
// grows by 11 bit times per expected byte; without a known rate the base alone applies. A line on another
// machine adds the network's round trip (`roundTripMs`) to either.
int TimeoutSeconds(TransportKind kind, std::uint32_t currentBaud, bool vmeFamily, LinkCommandId command,
                   int expected, int roundTripMs = 0);

} // namespace analyzer
