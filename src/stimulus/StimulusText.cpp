#include "stimulus/StimulusText.h"

#include <cctype>
#include <climits>

namespace stimulus {

namespace {

// The decimal digits right after `at` in `text`, saturated so a long run of digits cannot overflow;
// false when no digit stands there.
bool NumberAfter(const std::string& text, std::size_t at, long long& value) {
    value = 0;
    std::size_t i = at;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value < INT_MAX)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (value > INT_MAX)
        value = INT_MAX;
    return i > at;
}

} // namespace

std::string StimulusActionText(const StimulusAction& action) {
    std::string text;
    if (action.gotoLevel < kStopLevel) {
        text = "Goto SL";
        text += std::to_string(action.gotoLevel + 1);
    } else {
        text = "STOP";
    }
    if (action.duration > 1) {
        text += ", Dur ";
        text += std::to_string(action.duration);
    }
    if (action.wait > 1) {
        text += ", Wait ";
        text += std::to_string(action.wait);
    }
    return text;
}

StimulusAction ParseStimulusAction(const std::string& text) {
    StimulusAction action;
    long long number = 0;
    if (text.find("STOP") != std::string::npos) {
        action.gotoLevel = kStopLevel;
    } else if (const auto at = text.find("Goto SL"); at != std::string::npos) {
        if (NumberAfter(text, at + 7, number) && number >= 1 && number <= kStimulusLevels)
            action.gotoLevel = static_cast<std::int32_t>(number - 1);
    }
    if (const auto at = text.find("Dur "); at != std::string::npos && NumberAfter(text, at + 4, number))
        action.duration = static_cast<std::int32_t>(number);
    if (const auto at = text.find("Wait "); at != std::string::npos && NumberAfter(text, at + 5, number))
        action.wait = static_cast<std::int32_t>(number);
    return action;
}

std::string StimulusNumberText(std::int32_t number) {
    if (number < 1 || number > kStimulusPatterns)
        return "None";
    std::string text = "S";
    text += std::to_string(number);
    return text;
}

std::int32_t ParseStimulusNumber(const std::string& text) {
    if (text.find("None") != std::string::npos || text.empty() || text[0] != 'S')
        return 0;
    long long number = 0;
    NumberAfter(text, 1, number);
    // A number beyond the fifteen patterns would spill into the If half of the level's first byte.
    return number <= kStimulusPatterns ? static_cast<std::int32_t>(number) : 0;
}

std::string StimulusActionError(long long duration, long long wait) {
    if (duration < 1 || duration > kMaxDuration)
        return "Duration must be between 1 and 255";
    if (wait < 1 || wait > kMaxWait)
        return "Wait must be between 1 and 255.";
    return {};
}

} // namespace stimulus
