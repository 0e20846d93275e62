#include "sim/SimClock.h"

#include "platform/RealClock.h"

namespace sim {

SimClock::SimClock(platform::Clock* source) : source(source) {
    if (!this->source) {
        own = std::make_unique<platform::RealClock>();
        this->source = own.get();
    }
}

SimClock::~SimClock() = default;

std::int64_t SimClock::NowMs() const {
    return source->NowMs() + offsetMs.load();
}

} // namespace sim
