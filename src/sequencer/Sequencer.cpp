#include "sequencer/Sequencer.h"

#include <algorithm>

namespace sequencer {

Sequencer::Sequencer(const SequencerProgram& setup, int eventCount)
    : eventCount(std::clamp(eventCount, 0, 8)) {
    for (int e = 0; e < this->eventCount; ++e) {
        for (int k = 0; k < 15; ++k) {
            const std::uint8_t care = setup.events[e][2 * k + 1];
            if (care)
                events[e].push_back({static_cast<std::uint8_t>(k), care,
                                     static_cast<std::uint8_t>(setup.events[e][2 * k] & care)});
        }
    }
    for (int i = 0; i < 8; ++i) {
        const LevelEntry& l = setup.levels[i];
        levels[i] = {Condition(l.ifCondition),
                     Condition(l.storeCondition),
                     l.occurs,
                     l.thenGoto,
                     l.elseGoto,
                     l.thenTrigger,
                     l.elseTrigger};
    }
}

std::uint8_t Sequencer::Events(const std::uint8_t* record) const {
    std::uint8_t bits = 0;
    for (int e = 0; e < eventCount; ++e) {
        bool match = true;
        for (const CareByte& c : events[e]) {
            if ((record[c.index] & c.care) != c.value) {
                match = false;
                break;
            }
        }
        if (match)
            bits |= static_cast<std::uint8_t>(1u << e);
    }
    return bits;
}

Sequencer::Result Sequencer::Next(const std::uint8_t* record) {
    const std::uint8_t bits = Events(record);
    const Entry& entry = levels[static_cast<std::size_t>(level)];
    Result result{entry.storeCondition.Evaluate(bits), false};
    int next = level;
    if (entry.ifCondition.Evaluate(bits)) {
        if (++occurrences >= std::max<int>(1, entry.occurs)) {
            result.trigger = entry.thenTrigger;
            next = entry.thenGoto;
            occurrences = 0;
        }
    } else {
        result.trigger = entry.elseTrigger;
        next = entry.elseGoto;
    }
    if (next != level)
        occurrences = 0;
    level = next;
    return result;
}

} // namespace sequencer
