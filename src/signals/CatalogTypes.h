#pragma once

#include "records/SampleRecord.h"
#include "signals/DecodeKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace signals {

// Show flags of a catalog entry, per list family.
enum ShowFlag : int {
    kShown = 1,
    kNotInDefault = 2,
    kPermanent = 4,
};

// Index into BusSignal::show and DecodedSignal::show.
enum ShowColumn : int { kShowWaveform = 0, kShowState = 1, kShowPattern = 2 };

// One named group of sample bits of the bus signal catalog.
struct BusSignal {
    std::string name; // "AD", "C/BE", "FRAME"
    int lowBit = 0;   // bit range within the signal, lowBit <= highBit
    int highBit = 0;
    bool reversed = false;     // the table gave the first bit greater than the last
    int sampleBit = 0;         // first sample bit of the signal
    std::uint32_t colour = 0;  // 0x00BBGGRR
    std::array<int, 3> show{}; // Waveform, State, Pattern

    int BitCount() const { return highBit - lowBit + 1; }
    // The sample bit of the signal's bit k (0 .. BitCount() - 1), counted from the high end when reversed.
    int SampleBitOf(int k) const { return reversed ? sampleBit + (BitCount() - 1 - k) : sampleBit + k; }
    // Whether `bit` lies in the sample bits sampleBit .. sampleBit + BitCount() - 1.
    bool HoldsSampleBit(int bit) const { return bit >= sampleBit && bit < sampleBit + BitCount(); }
};

// Values of DecodePattern::bits.
enum PatternBit : std::uint8_t { kBitZero = 0, kBitOne = 1, kNotInPattern = 2, kDontCare = 3 };

// One named value of a decoded signal.
struct DecodePattern {
    std::string name;  // "Mem Rd", or a width template such as "00000000" for value entries
    int exclusion = 0; // list kinds in which it never matches (bit set = excluded)
    std::array<std::uint8_t, records::kSampleBits> bits; // PatternBit per sample bit

    DecodePattern() { bits.fill(kNotInPattern); }
};

// One named interpretation of sample bits of the decoded signal catalog.
struct DecodedSignal {
    std::string name; // "COMMAND", "ADDRESS32", "TIME", "VIGILOR"
    DecodeKind decodeKind = DecodeKind::Name;
    std::uint32_t colour = 0;
    std::array<int, 3> show{};
    std::string anchor;    // entry before which it is inserted; empty for none
    int applicability = 0; // 0 always, 1 PCI 32 bit, 2 PCI 64 bit, 3 PCI-X on a non-VME board, 4 not that
    int valueWidth = 0;    // longest pattern name; 20 for VIGILOR
    std::vector<DecodePattern> patterns;

    // The sample bits the patterns use, in increasing order: the decoded signal's members.
    std::vector<int> MemberBits() const;
};

} // namespace signals
