#include "sequencer/Sequencer.h"

#include <algorithm>

namespace sequencer {

Sequencer::Sequencer(const SequencerProgram& setup, int eventCount,
                     const std::vector<Comparator>& comparators)
    : eventCount(std::clamp(eventCount, 0, 8)) {
    for (int e = 0; e < this->eventCount; ++e)
        events[e] = EventMatcher(setup.events[e], comparators);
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
    for (int e = 0; e < eventCount; ++e)
        if (events[e].Matches(record))
            bits |= static_cast<std::uint8_t>(1u << e);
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
