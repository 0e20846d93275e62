#include "sequencer/SequencerProgram.h"

#include <algorithm>

namespace sequencer {

LevelEntry SequencerProgram::LevelOf(const std::uint8_t* entry) {
    LevelEntry level;
    std::copy(entry, entry + 8, level.ifCondition.begin());
    std::copy(entry + 8, entry + 16, level.storeCondition.begin());
    level.occurs = static_cast<std::uint16_t>(entry[16] | entry[17] << 8);
    level.thenGoto = entry[18] & 7;
    level.thenTrigger = (entry[18] & 8) != 0;
    level.elseGoto = entry[19] & 7;
    level.elseTrigger = (entry[19] & 8) != 0;
    return level;
}

SequencerProgram SequencerProgram::FromBlocks(const std::uint8_t* eventBlock,
                                              const std::uint8_t* levelBlock) {
    SequencerProgram program;
    for (int e = 0; e < 8; ++e)
        std::copy(eventBlock + kEventBytes * e, eventBlock + kEventBytes * (e + 1),
                  program.events[e].begin());
    for (int i = 0; i < 8; ++i)
        program.levels[i] = LevelOf(levelBlock + kLevelEntryBytes * i);
    return program;
}

} // namespace sequencer
