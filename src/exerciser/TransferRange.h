#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exerciser {

// One transfer of a run: where it starts and how many bytes it moves.
struct Transfer {
    std::uint64_t address = 0;
    std::uint32_t length = 0;
    bool operator==(const Transfer&) const = default;
};

// The length of the transfer at `current` towards `end` (inclusive), at most `limit` bytes; none when
// the range is exhausted (current > end). Computed over the full 64 bits, so a range that reaches the
// top of the address space is still cut correctly.
std::optional<std::uint32_t> NextTransferLength(std::uint64_t current, std::uint64_t end,
                                                std::uint32_t limit);

// Every transfer of `repeat` passes over start..end: what a run sends, in order.
std::vector<Transfer> CutRange(std::uint64_t start, std::uint64_t end, std::uint32_t limit, int repeat = 1);

// Whether the range start..end holds more bytes than `size` (the file data a run has).
bool RangeExceeds(std::uint64_t start, std::uint64_t end, std::uint64_t size);
// The low 32 bits of the range length, as the file-length question shows it.
std::uint32_t RangeLengthLow(std::uint64_t start, std::uint64_t end);

// The file-length question of a run whose file data are shorter than its range.
std::string FileLengthQuestion(std::uint32_t fileSize, std::uint32_t rangeLength);

// The Repeat field as a run reads it: a decimal number, 1 when below 1 or not a number.
int RepeatCount(const std::string& text);

} // namespace exerciser
