#include "trace/TraceBlocks.h"

#include "link/AnalyzerLink.h"
#include "signals/SignalList.h"
#include "trace/TraceSetup.h"

#include <algorithm>

namespace trace {

std::uint8_t TraceBlocks::ClockValue(int clockCode) {
    switch (clockCode) {
    case kClockClk:
        return 2;
    case kClockSync:
        return 0;
    case kClockTransfer:
        return 1;
    default:
        // The fixed sampling periods 7.5 ns .. 30.72 us.
        if (clockCode >= kClock7_5ns && clockCode < kClockCodeCount)
            return static_cast<std::uint8_t>(clockCode - 1);
        return 0;
    }
}

std::uint8_t TraceBlocks::TriggerPositionValue(int triggerPositionCode) {
    switch (triggerPositionCode) {
    case 1:
        return 3; // 0%
    case 2:
        return 4; // 25%
    case 3:
        return 0; // 50%
    case 4:
        return 1; // 75%
    case 5:
        return 2; // 100%
    default:
        return 0;
    }
}

std::uint8_t TraceBlocks::PowerZoomClockValue(int powerZoomClockCode) {
    if (powerZoomClockCode >= 1 && powerZoomClockCode < kPowerZoomClockCodeCount)
        return static_cast<std::uint8_t>(powerZoomClockCode - 1);
    return 0;
}

std::vector<std::uint8_t> TraceBlocks::ParameterBlock(int clockCode, int triggerPositionCode,
                                                      int powerZoomClockCode) {
    return {ClockValue(clockCode), TriggerPositionValue(triggerPositionCode),
            PowerZoomClockValue(powerZoomClockCode)};
}

std::vector<std::uint8_t> TraceBlocks::EventBlock(const signals::SignalList& events, int eventCount) {
    std::vector<std::uint8_t> block(kEventBlockBytes, 0);
    const int count = std::clamp(eventCount, 0, TraceSetup::kMaxEvents);
    for (int e = 0; e < count; ++e) {
        const EventPattern pattern = EventPattern::FromList(events, e);
        std::copy(pattern.bytes.begin(), pattern.bytes.end(), block.begin() + e * EventPattern::kBytes);
    }
    return block;
}

std::vector<std::uint8_t> TraceBlocks::LevelBlock(const TraceSetup& setup) {
    std::vector<std::uint8_t> block(kLevelBlockBytes, 0);
    auto actionByte = [](std::int32_t gotoLevel, std::int32_t trigger) {
        return static_cast<std::uint8_t>((gotoLevel & 0x07) | (trigger != 0 ? 0x08 : 0));
    };
    for (int i = 0; i < TraceSetup::kTraceLevels; ++i) {
        const TraceLevel& level = setup.Level(i);
        std::uint8_t* entry = block.data() + i * kLevelEntryBytes;
        std::copy(level.ifCondition.bytes.begin(), level.ifCondition.bytes.end(), entry);
        std::copy(level.storeCondition.bytes.begin(), level.storeCondition.bytes.end(), entry + 8);
        entry[16] = static_cast<std::uint8_t>(level.occurs & 0xFF);
        entry[17] = static_cast<std::uint8_t>((level.occurs >> 8) & 0xFF);
        entry[18] = actionByte(level.thenGoto, level.thenTrigger);
        entry[19] = actionByte(level.elseGoto, level.elseTrigger);
    }
    return block;
}

std::vector<std::uint8_t> TraceBlocks::SearchConditionBlock(const signals::SignalList& pattern) {
    const EventPattern packed = EventPattern::FromList(pattern, 0);
    return {packed.bytes.begin(), packed.bytes.end()};
}

void TraceBlocks::RegisterBuilders(analyzer::AnalyzerLink& link) {
    using analyzer::LinkCommand;
    link.RegisterBlockBuilder(kParameterCommand, [](const LinkCommand& c) {
        return ParameterBlock(static_cast<int>(c.param[0]), static_cast<int>(c.param[1]),
                              static_cast<int>(c.param[2]));
    });
    link.RegisterBlockBuilder(kEventCommand, [](const LinkCommand& c) {
        if (c.data == nullptr)
            return std::vector<std::uint8_t>(kEventBlockBytes, 0);
        return EventBlock(*static_cast<const signals::SignalList*>(c.data), static_cast<int>(c.param[3]));
    });
    link.RegisterBlockBuilder(kLevelCommand, [](const LinkCommand& c) {
        if (c.data == nullptr)
            return std::vector<std::uint8_t>(kLevelBlockBytes, 0);
        return LevelBlock(*static_cast<const TraceSetup*>(c.data));
    });
    link.RegisterBlockBuilder(kSearchConditionCommand, [](const LinkCommand& c) {
        if (c.data == nullptr)
            return std::vector<std::uint8_t>(EventPattern::kBytes, 0);
        return SearchConditionBlock(*static_cast<const signals::SignalList*>(c.data));
    });
}

} // namespace trace
