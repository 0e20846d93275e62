#pragma once

#include "trace/EventExpression.h"

#include <cstdint>
#include <string>

namespace trace {

// One sequencer level: IF (ifCondition) OCCURS (occurs) THEN (then action) ELSE (else action)
// STORE (storeCondition). Goto levels are 0-based (0 = L1). The duration, wait and stimulus fields
// serve the stimulus sequencer only; the trace leaves them at their defaults.
struct TraceLevel {
    static constexpr std::uint32_t kMaxOccurs = 65535;

    EventExpression storeCondition;
    EventExpression ifCondition;
    std::uint32_t occurs = 1;
    std::int32_t thenTrigger = 0;
    std::int32_t thenGoto = 0;
    std::int32_t thenDuration = 1;
    std::int32_t thenWait = 1;
    std::int32_t elseTrigger = 0;
    std::int32_t elseGoto = 0;
    std::int32_t elseDuration = 1;
    std::int32_t elseWait = 1;
    std::int32_t stimulusNumber = 0;

    friend bool operator==(const TraceLevel&, const TraceLevel&) = default;
};

// "Goto L%d" with the 1-based level, followed by ", Trigger" when the trigger flag is set.
std::string ActionText(std::int32_t gotoLevel, std::int32_t trigger);

// Sets the trigger flag from whether the text contains "Trigger", and the goto level from a digit 1..8
// right after "Goto L" (the level is kept when there is none).
void ParseAction(const std::string& text, std::int32_t& gotoLevel, std::int32_t& trigger);

// Whether an Occurs count may be taken (1..65535), and the message that refuses one.
bool IsValidOccurs(long long value);
std::string OccursRangeMessage();

} // namespace trace
