#pragma once

#include <cstdint>

namespace trace {

// Receives the sample blocks of an upload as they arrive. The trace document implements it; the
// upload calls it on the link's worker thread (or on the caller's thread when a consumer is attached),
// never with the upload's own lock held. `records` points at `count` 18-byte sample records; with the
// power zoom flag `first` is an index into the 511 power zoom records.
class TraceBlockConsumer {
public:
    virtual ~TraceBlockConsumer() = default;
    virtual void DeliverBlock(int first, int count, const std::uint8_t* records, bool powerZoom) = 0;
};

} // namespace trace
