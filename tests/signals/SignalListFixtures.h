#pragma once

#include "signals/CatalogTypes.h"
#include "signals/SignalCatalogs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace signals::testing {

inline BusSignal Bus(const std::string& name, int bits, int sampleBit, bool reversed = false,
                     std::array<int, 3> show = {1, 1, 1}, std::uint32_t colour = 0) {
    BusSignal b;
    b.name = name;
    b.lowBit = 0;
    b.highBit = bits - 1;
    b.reversed = reversed;
    b.sampleBit = sampleBit;
    b.colour = colour;
    b.show = show;
    return b;
}

// A pattern from a text of values for sample bits `first` .. `first + text.size() - 1`, written highest
// bit first ("x" = don't care).
inline DecodePattern Pattern(const std::string& name, int first, const std::string& text, int exclusion = 0) {
    DecodePattern p;
    p.name = name;
    p.exclusion = exclusion;
    const int n = static_cast<int>(text.size());
    for (int k = 0; k < n; ++k) {
        const char c = text[n - 1 - k];
        p.bits[first + k] = c == '1' ? kBitOne : (c == '0' ? kBitZero : kDontCare);
    }
    return p;
}

// A small PCI-like catalog: AD[7:0] at 0..7, C/BE[3:0] at 64..67, PAR at 86, TIME (permanent, hidden) at
// 110..127, and a COMMAND decoded signal over C/BE anchored before AD[7:0].
inline void SmallCatalog(SignalCatalogs& catalogs) {
    catalogs.BusSignals() = {Bus("AD", 8, 0), Bus("C/BE", 4, 64), Bus("PAR", 1, 86),
                             Bus("TIME", 18, 110, false, {6, 6, 2}, 0x00FF00)};
    DecodedSignal command;
    command.name = "COMMAND";
    command.decodeKind = signals::DecodeKind::Command;
    command.colour = 0x123456;
    command.show = {1, 1, 1};
    command.anchor = "AD[7:0]";
    command.applicability = 0;
    command.patterns = {Pattern("All", 64, "xxxx", 3), Pattern("Int Ack", 64, "0000"),
                        Pattern("I/O", 64, "001x", 3), Pattern("I/O Rd", 64, "0010"),
                        Pattern("I/O Wr", 64, "0011"), Pattern("Mem Rd", 64, "0110")};
    catalogs.DecodedSignals() = {command};
}

// Records with the given 18-byte samples.
inline std::vector<std::uint8_t> Records(std::size_t count) {
    return std::vector<std::uint8_t>(count * 18, 0);
}

inline void SetSampleBit(std::vector<std::uint8_t>& records, std::size_t sample, int bit, bool on = true) {
    std::uint8_t& b = records[sample * 18 + bit / 8];
    if (on)
        b |= static_cast<std::uint8_t>(1u << (bit % 8));
    else
        b &= static_cast<std::uint8_t>(~(1u << (bit % 8)));
}

inline void SetSampleBits(std::vector<std::uint8_t>& records, std::size_t sample, int first, int count,
                          std::uint64_t value) {
    for (int k = 0; k < count; ++k)
        SetSampleBit(records, sample, first + k, ((value >> k) & 1) != 0);
}

} // namespace signals::testing
