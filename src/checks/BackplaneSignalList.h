#pragma once

#include "link/BoardCapabilities.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace checks {

// One line of a backplane checklist: level 0 a group heading, level 1 a signal with its test bit, the
// signal's place (0..111) in the analyzer's drive and sense bit sets.
struct BackplaneEntry {
    int level;
    int testBit; // -1 for a heading
    const char* name;
};

inline constexpr int kBackplaneBlockBytes = 28;
inline constexpr int kBackplaneTestBits = 112;
using BackplaneBlock = std::array<std::uint8_t, kBackplaneBlockBytes>;

// The backplane signals of one board family, grouped by function: Kite, Shrike, the VME family, the
// PCI family or Skua. The drive and sense blocks are 14 pairs of bytes; test bit b lives in pair b / 8,
// bit b % 8, the sense in the pair's first byte and the drive in its second.
class BackplaneSignalList {
public:
    static const BackplaneSignalList& Kite();
    static const BackplaneSignalList& Shrike();
    static const BackplaneSignalList& Vme();
    static const BackplaneSignalList& Pci();
    static const BackplaneSignalList& Skua();
    static const BackplaneSignalList& For(const analyzer::BoardCapabilities& board);

    std::span<const BackplaneEntry> Entries() const { return entries; }
    int Size() const { return static_cast<int>(entries.size()); }
    std::vector<int> Levels() const;
    // The first entry named `name`, or -1.
    int Find(const std::string& name) const;
    // The first signal whose name is `name` with brackets ignored and in any case ("ad0" finds
    // "AD[0]"), or -1: how a person types a signal on a command line.
    int FindLoosely(const std::string& name) const;
    // The test bit of the signal FindLoosely finds, or -1.
    int TestBitOf(const std::string& name) const;
    // The name of the first signal with test bit `bit`, or empty.
    std::string NameOfBit(int bit) const;

    // The first ticked signal after entry `current` (-1 to start from the top), or -1 when none.
    int NextSignal(const std::vector<bool>& enabled, int current) const;

    // The block that drives test bit `bit` alone; all zero for a bit out of range.
    static BackplaneBlock DriveBlock(int bit);
    // The result lines of a sense block read after driving `bit`: "    Ok", one "    NAME SHORTED" (or
    // "    Bit N SHORTED") per other line seen, or "    Cannot drive signal".
    std::vector<std::string> Evaluate(int bit, const BackplaneBlock& sense) const;

private:
    explicit BackplaneSignalList(std::span<const BackplaneEntry> entries) : entries(entries) {}

    std::span<const BackplaneEntry> entries;
};

} // namespace checks
