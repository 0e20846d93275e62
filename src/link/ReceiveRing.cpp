/*
 * Passes bytes from a writing thread to a reading one through two wrapping indices; equal indices
 * mean an empty ring.
 */
#include "link/ReceiveRing.h"

namespace analyzer {

std::uint32_t ReceiveRing::Available() const {
    std::uint32_t read = ReadIndex();
    std::uint32_t write = WriteIndex();
    // Read 99990 and write 10 give 20 bytes across the wrap.
    return read > write ? write + kSize - read : write - read;
}

void ReceiveRing::Push(const std::uint8_t* data, std::size_t count) {
    std::uint32_t write = writeIndex.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[write] = data[i];
        write = write + 1 == kSize ? 0 : write + 1;
    }
    // Stored only after the bytes are in place, so a reader that acquires this index sees them.
    writeIndex.store(write, std::memory_order_release);
}

std::uint8_t ReceiveRing::Take() {
    std::uint32_t read = readIndex.load(std::memory_order_relaxed);
    std::uint8_t byte = bytes[read];
    readIndex.store(read + 1 == kSize ? 0 : read + 1, std::memory_order_release);
    return byte;
}

// Consumes nothing; offset must be below Available().
std::uint8_t ReceiveRing::Peek(std::uint32_t offset) const {
    return bytes[(ReadIndex() + offset) % kSize];
}

void ReceiveRing::Reset() {
    readIndex.store(0, std::memory_order_release);
    writeIndex.store(0, std::memory_order_release);
}

} // namespace analyzer
