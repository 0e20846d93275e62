#include "link/LinkTimeout.h"

namespace analyzer {

int TimeoutSeconds(TransportKind kind, std::uint32_t currentBaud, bool vmeFamily, LinkCommandId command,
                   int expected, int roundTripMs) {
    std::int64_t baseMs = vmeFamily ? 4000 : 2000;
    std::int64_t limitMs = baseMs;
    if (kind == TransportKind::Stream && currentBaud != 0) {
        if (command == LinkCommandId::StartSearch)
            baseMs = 60000;
        limitMs = baseMs + static_cast<std::int64_t>(expected) * 11000 / currentBaud;
    }
    limitMs += roundTripMs > 0 ? roundTripMs : 0;
    return static_cast<int>((limitMs + 500) / 1000);
}

} // namespace analyzer
