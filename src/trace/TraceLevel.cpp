/*
 * Turns a level's goto and trigger into action text and back, and checks occurrence counts. Stored
 * goto levels start at 0 and the text at 1, so each direction shifts by one.
 */
#include "trace/TraceLevel.h"

#include "platform/Format.h"

namespace trace {

std::string ActionText(std::int32_t gotoLevel, std::int32_t trigger) {
    std::string text = platform::Format("Goto L%d", gotoLevel + 1);
    if (trigger != 0)
        text += ", Trigger";
    return text;
}

void ParseAction(const std::string& text, std::int32_t& gotoLevel, std::int32_t& trigger) {
    trigger = text.find("Trigger") != std::string::npos ? 1 : 0;
    static const std::string kGoto = "Goto L";
    const std::size_t at = text.find(kGoto);
    if (at == std::string::npos)
        return;
    // In "Goto L3, Trigger" the digit is at index 6, and '3' - '1' stores level 2.
    const std::size_t digit = at + kGoto.size();
    if (digit < text.size() && text[digit] >= '1' && text[digit] <= '8')
        gotoLevel = text[digit] - '1';
}

bool IsValidOccurs(long long value) {
    return value >= 1 && value <= TraceLevel::kMaxOccurs;
}

std::string OccursRangeMessage() {
    return platform::Format("Occurence value must be between 1 and %d.", int(TraceLevel::kMaxOccurs));
}

} // namespace trace
