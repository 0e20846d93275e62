/*
 * Translates between the numeric codes of a trace setup and the names shown and stored for them.
 * Each table is indexed by code, and two shared templates do the lookup in either direction, so a
 * name written to a file reads back as the same code.
 */
#include "trace/TraceSetupCodes.h"

#include <array>

namespace trace {

namespace {

// The position is the code, so the order must not change. From code 4 on, each period is twice the
// one before: code 5 is 15 ns, code 6 is 30 ns.
constexpr std::array<const char*, kClockCodeCount> kClockNames = {
    "Unknown", "Clk",    "Sync",   "Transfer", "7.5 ns",  "15 ns",   "30 ns",    "60 ns",    "120 ns",
    "240 ns",  "480 ns", "960 ns", "1.92 us",  "3.84 us", "7.68 us", "15.36 us", "30.72 us",
};

// Numbered apart from the sample clock: 7.5 ns is code 3 here but 4 there.
constexpr std::array<const char*, kPowerZoomClockCodeCount> kPowerZoomClockNames = {
    "Unknown", "1.875 ns", "3.75 ns", "7.5 ns", "15 ns", "30 ns", "60 ns", "120 ns", "240 ns",
};

constexpr std::array<const char*, kTriggerPositionCodeCount> kTriggerPositionNames = {
    "Unknown", "0%", "25%", "50%", "75%", "100%",
};

template <std::size_t N> std::string NameOf(const std::array<const char*, N>& names, int code) {
    return (code >= 0 && code < int(N)) ? names[code] : names[0];
}

// "Unknown" is an ordinary entry and matches as code 0; only a name absent from the table gives
// nothing.
template <std::size_t N>
std::optional<int> CodeOf(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return int(i);
    return std::nullopt;
}

} // namespace

std::string ClockName(int code) {
    return NameOf(kClockNames, code);
}
std::string PowerZoomClockName(int code) {
    return NameOf(kPowerZoomClockNames, code);
}
std::string TriggerPositionName(int code) {
    return NameOf(kTriggerPositionNames, code);
}

std::optional<int> ClockCode(const std::string& name) {
    return CodeOf(kClockNames, name);
}
std::optional<int> PowerZoomClockCode(const std::string& name) {
    return CodeOf(kPowerZoomClockNames, name);
}
std::optional<int> TriggerPositionCode(const std::string& name) {
    return CodeOf(kTriggerPositionNames, name);
}

} // namespace trace
