#pragma once

#include "sequencer/Condition.h"
#include "sequencer/EventMatcher.h"
#include "sequencer/SequencerProgram.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sequencer {

// The trigger sequencer: the levels of a program over its event patterns, one sample record at a time.
// In the current level the Store condition says whether the sample is kept. When the If condition holds
// it counts an occurrence, and once the Occurs count is reached the Then action runs (its goto, and the
// trigger when set) and the count starts again. When the If condition does not hold the Else action
// runs instead. The count also starts again whenever the level changes. The analyzer board runs this
// over the bus as it captures; the program runs it over a saved trace to show where a setup fires.
class Sequencer {
public:
    // `comparators` are the board's range comparators (ComparatorsOf its bus kind); without them every
    // cared-for bit of an event pattern is compared as it stands.
    Sequencer(const SequencerProgram& program, int eventCount,
              const std::vector<Comparator>& comparators = {});

    struct Result {
        bool store;
        bool trigger;
    };
    Result Next(const std::uint8_t* record);

    int Level() const { return level; }
    int Occurrences() const { return occurrences; }
    // Bit e set when event E(e+1) matches the record.
    std::uint8_t Events(const std::uint8_t* record) const;

private:
    struct Entry {
        Condition ifCondition;
        Condition storeCondition;
        std::uint16_t occurs;
        int thenGoto, elseGoto;
        bool thenTrigger, elseTrigger;
    };

    std::array<EventMatcher, 8> events;
    int eventCount;
    std::array<Entry, 8> levels;
    int level = 0;
    int occurrences = 0;
};

} // namespace sequencer
