#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace sim {

// A byte memory with 24-bit addresses, allocated in pages as it is written. Unwritten bytes read 0.
class ParamMemory {
public:
    static constexpr std::uint32_t kAddressMask = 0xFFFFFF;

    void Write(std::uint32_t address, const std::uint8_t* data, std::size_t count);
    void Read(std::uint32_t address, std::uint8_t* out, std::size_t count) const;
    std::vector<std::uint8_t> Read(std::uint32_t address, std::size_t count) const;
    std::uint8_t At(std::uint32_t address) const;
    void Set(std::uint32_t address, std::uint8_t value) { Write(address, &value, 1); }

private:
    static constexpr std::uint32_t kPageSize = 4096;
    using Page = std::array<std::uint8_t, kPageSize>;
    std::map<std::uint32_t, std::unique_ptr<Page>> pages;
};

} // namespace sim
