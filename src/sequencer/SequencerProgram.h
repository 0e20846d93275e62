#pragma once

#include <array>
#include <cstdint>

namespace sequencer {

// One sequencer level as the analyzer holds it in its 20-byte level entry.
struct LevelEntry {
    std::array<std::uint8_t, 8> ifCondition{};
    std::array<std::uint8_t, 8> storeCondition{};
    std::uint16_t occurs = 1;
    int thenGoto = 0;
    bool thenTrigger = false;
    int elseGoto = 0;
    bool elseTrigger = false;
};

// What the sequencer runs: the eight 30-byte event patterns (a value byte and a care byte per 8 sample
// bits of bits 0..119) and the eight levels, in the form the analyzer's event and level blocks carry.
struct SequencerProgram {
    static constexpr int kEventBytes = 30;
    static constexpr int kEventBlockBytes = 240;
    static constexpr int kLevelEntryBytes = 20;
    static constexpr int kLevelBlockBytes = 160;

    std::array<std::array<std::uint8_t, kEventBytes>, 8> events{};
    std::array<LevelEntry, 8> levels{};

    // The program of a 240-byte event block and a 160-byte level block.
    static SequencerProgram FromBlocks(const std::uint8_t* eventBlock, const std::uint8_t* levelBlock);
    // The level of one 20-byte entry: If and Store conditions, Occurs low byte first, goto level in bits
    // 0..2 and the trigger flag in bit 3 of the Then and Else bytes.
    static LevelEntry LevelOf(const std::uint8_t* entry);
};

} // namespace sequencer
