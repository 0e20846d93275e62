#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace records {

// One bit per sample, readable on one thread while another sets bits: the link's worker marks the
// samples of a block that arrived while the views read them.
class SampleBits {
public:
    SampleBits() = default;
    SampleBits(const SampleBits&) = delete;
    SampleBits& operator=(const SampleBits&) = delete;

    // count bits, all `value`.
    void Reset(std::uint32_t count, bool value) {
        words = count == 0 ? nullptr : std::make_unique<std::atomic<std::uint64_t>[]>(WordCount(count));
        size = count;
        Fill(value);
    }
    void Fill(bool value) {
        const std::uint64_t word = value ? ~std::uint64_t{0} : 0;
        for (std::size_t w = 0; w < WordCount(size); ++w)
            words[w].store(word, std::memory_order_relaxed);
    }
    std::uint32_t Size() const { return size; }

    bool Get(std::int64_t i) const {
        if (i < 0 || i >= size)
            return false;
        return ((words[i / 64].load(std::memory_order_acquire) >> (i % 64)) & 1) != 0;
    }
    void Set(std::uint32_t i, bool on) {
        if (i >= size)
            return;
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (on)
            words[i / 64].fetch_or(bit, std::memory_order_release);
        else
            words[i / 64].fetch_and(~bit, std::memory_order_release);
    }
    // Sets bits first .. first+count-1 (those inside the array).
    void SetRange(std::uint32_t first, std::uint32_t count, bool on) {
        for (std::uint32_t i = first; i < first + count && i < size; ++i)
            Set(i, on);
    }

    // The first index of from .. to (both included, clipped to the array) whose bit is clear; -1 when
    // every one is set. Whole words are tested at once, so a span of millions costs little.
    std::int64_t FirstClear(std::int64_t from, std::int64_t to) const {
        from = from < 0 ? 0 : from;
        to = to >= size ? std::int64_t{size} - 1 : to;
        std::int64_t i = from;
        while (i <= to) {
            const std::uint64_t word = words[i / 64].load(std::memory_order_acquire);
            if (i % 64 == 0 && i + 63 <= to && word == ~std::uint64_t{0}) {
                i += 64;
                continue;
            }
            if (((word >> (i % 64)) & 1) == 0)
                return i;
            ++i;
        }
        return -1;
    }

private:
    static std::size_t WordCount(std::uint32_t count) { return (static_cast<std::size_t>(count) + 63) / 64; }

    std::unique_ptr<std::atomic<std::uint64_t>[]> words;
    std::uint32_t size = 0;
};

} // namespace records
