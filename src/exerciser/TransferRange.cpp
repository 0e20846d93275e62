#include "exerciser/TransferRange.h"

#include "exerciser/ExerciserText.h"
#include "platform/Format.h"

#include <climits>

namespace exerciser {

std::optional<std::uint32_t> NextTransferLength(std::uint64_t current, std::uint64_t end,
                                                std::uint32_t limit) {
    if (current > end)
        return std::nullopt;
    const std::uint64_t lastOffset = end - current; // remaining length - 1, without overflow
    return lastOffset >= limit - 1 ? limit : static_cast<std::uint32_t>(lastOffset + 1);
}

std::vector<Transfer> CutRange(std::uint64_t start, std::uint64_t end, std::uint32_t limit, int repeat) {
    std::vector<Transfer> transfers;
    for (int pass = 0; pass < repeat; ++pass) {
        std::uint64_t current = start;
        while (auto length = NextTransferLength(current, end, limit)) {
            transfers.push_back({current, *length});
            const std::uint64_t next = current + *length;
            if (next < current) // wrapped past the top of the address space
                break;
            current = next;
        }
    }
    return transfers;
}

bool RangeExceeds(std::uint64_t start, std::uint64_t end, std::uint64_t size) {
    return end >= start && (size == 0 || end - start > size - 1);
}

std::uint32_t RangeLengthLow(std::uint64_t start, std::uint64_t end) {
    return static_cast<std::uint32_t>(end - start + 1);
}

std::string FileLengthQuestion(std::uint32_t fileSize, std::uint32_t rangeLength) {
    return platform::Format("Warning: File length of %d is less than address length of %d. Zeros will be "
                            "padded at the end of the file. Continue?",
                            static_cast<int>(fileSize), static_cast<int>(rangeLength));
}

int RepeatCount(const std::string& text) {
    const long long value = DecimalNumber(text);
    if (value < 1)
        return 1;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace exerciser
