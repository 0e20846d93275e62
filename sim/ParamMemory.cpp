/*
 * Keeps a sparse byte memory in pages that are allocated by the first write to them; reading an
 * absent page gives 0 and allocates nothing. Both directions mask and split the address byte by
 * byte, so a range may cross a page boundary or run past the end of the address mask.
 */
#include "sim/ParamMemory.h"

namespace sim {

void ParamMemory::Write(std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t a = (address + static_cast<std::uint32_t>(i)) & kAddressMask;
        auto& page = pages[a / kPageSize];
        if (!page)
            page = std::make_unique<Page>();
        (*page)[a % kPageSize] = data[i];
    }
}

void ParamMemory::Read(std::uint32_t address, std::uint8_t* out, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = At(address + static_cast<std::uint32_t>(i));
}

std::vector<std::uint8_t> ParamMemory::Read(std::uint32_t address, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    Read(address, bytes.data(), count);
    return bytes;
}

std::uint8_t ParamMemory::At(std::uint32_t address) const {
    // The same masking as in Write, so addresses that differ only in bits outside the mask reach
    // the same byte.
    const std::uint32_t a = address & kAddressMask;
    auto it = pages.find(a / kPageSize);
    return it == pages.end() ? 0 : (*it->second)[a % kPageSize];
}

} // namespace sim
