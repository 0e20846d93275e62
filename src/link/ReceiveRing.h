#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace analyzer {

// The link's receive ring of 100000 bytes. Only the serial reader advances the write index; only the
// engine, under the link's queue lock, advances the read index. Nothing is allocated on the way.
class ReceiveRing {
public:
    static constexpr std::uint32_t kSize = 100000;

    std::uint32_t Available() const;
    std::uint32_t ReadIndex() const { return readIndex.load(std::memory_order_acquire); }
    std::uint32_t WriteIndex() const { return writeIndex.load(std::memory_order_acquire); }

    // Reader side: appends bytes that arrived.
    void Push(const std::uint8_t* data, std::size_t count);
    // Engine side.
    std::uint8_t Take();
    std::uint8_t Peek(std::uint32_t offset) const;
    void DiscardUnread() { readIndex.store(WriteIndex(), std::memory_order_release); }
    // Packet kind: the engine fills the ring itself, from index 0.
    void Reset();
    std::uint8_t* Data() { return bytes.data(); }
    void SetWriteIndex(std::uint32_t index) { writeIndex.store(index % kSize, std::memory_order_release); }

private:
    std::array<std::uint8_t, kSize> bytes{};
    std::atomic<std::uint32_t> readIndex{0};
    std::atomic<std::uint32_t> writeIndex{0};
};

} // namespace analyzer
