#include "stimulus/StimulusBlocks.h"

#include "signals/SignalList.h"
#include "stimulus/StimulusText.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"

#include <algorithm>

namespace stimulus {

std::vector<std::uint8_t> StimulusBlocks::EventBlock(const signals::SignalList& events, int eventCount) {
    // The stimulus events have the trace events' layout and address block size.
    static_assert(kEventBlockBytes == trace::TraceBlocks::kEventBlockBytes);
    return trace::TraceBlocks::EventBlock(events, eventCount);
}

std::vector<std::uint8_t> StimulusBlocks::PatternBlock(const signals::SignalList& patterns) {
    std::vector<std::uint8_t> block(kPatternBlockBytes, 0);
    for (int n = 0; n < kStimulusPatterns; ++n) {
        const trace::EventPattern slot = trace::EventPattern::FromList(patterns, n);
        std::copy(slot.bytes.begin(), slot.bytes.end(), block.begin() + n * trace::EventPattern::kBytes);
    }
    return block;
}

std::array<std::uint8_t, StimulusBlocks::kLevelEntryBytes>
StimulusBlocks::LevelEntry(const trace::TraceLevel& level) {
    // Only the first token counts: the board waits for one event, None or All.
    const int token = level.ifCondition.Token(trace::EventExpression::kSlots - 1);
    const int number = std::clamp<std::int32_t>(level.stimulusNumber, 0, kStimulusPatterns);
    return {static_cast<std::uint8_t>(number << 4 | (token & 0x0F)),
            static_cast<std::uint8_t>((level.elseGoto & 0x0F) << 4 | (level.thenGoto & 0x0F)),
            static_cast<std::uint8_t>(level.occurs & 0xFF),
            static_cast<std::uint8_t>(level.thenDuration & 0xFF),
            static_cast<std::uint8_t>(level.thenWait & 0xFF)};
}

std::vector<std::uint8_t> StimulusBlocks::LevelBlock(const trace::TraceSetup& sequencer) {
    std::vector<std::uint8_t> block(kLevelBlockBytes, 0);
    for (int i = 0; i < kStimulusLevels; ++i) {
        const auto entry = LevelEntry(sequencer.Level(i));
        std::copy(entry.begin(), entry.end(), block.begin() + i * kLevelEntryBytes);
    }
    return block;
}

analyzer::BlockBuilder StimulusBlocks::EventBuilder(const signals::SignalList& events, int eventCount) {
    return [block = EventBlock(events, eventCount)](const analyzer::LinkCommand&) { return block; };
}

analyzer::BlockBuilder StimulusBlocks::PatternBuilder(const signals::SignalList& patterns) {
    return [block = PatternBlock(patterns)](const analyzer::LinkCommand&) { return block; };
}

analyzer::BlockBuilder StimulusBlocks::LevelBuilder(const trace::TraceSetup& sequencer) {
    return [block = LevelBlock(sequencer)](const analyzer::LinkCommand&) { return block; };
}

} // namespace stimulus
