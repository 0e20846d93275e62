#pragma once

#include <optional>
#include <string>

namespace trace {

// The codes of a trace setup's sample clock, power zoom clock and trigger position, with the names that
// the setup dialog shows and the setup files store.
inline constexpr int kClockCodeCount = 17;          // 0 "Unknown" .. 16 "30.72 us"
inline constexpr int kPowerZoomClockCodeCount = 9;  // 0 "Unknown" .. 8 "240 ns"
inline constexpr int kTriggerPositionCodeCount = 6; // 0 "Unknown" .. 5 "100%"

inline constexpr int kClockClk = 1;
inline constexpr int kClockSync = 2;
inline constexpr int kClockTransfer = 3;
inline constexpr int kClock7_5ns = 4; // the 133 MHz clock
inline constexpr int kClock15ns = 5;
inline constexpr int kDefaultClock = kClockSync;
inline constexpr int kDefaultPowerZoomClock = 2;  // 3.75 ns
inline constexpr int kDefaultTriggerPosition = 3; // 50%

// The name of a code; "Unknown" for a code outside its table.
std::string ClockName(int code);
std::string PowerZoomClockName(int code);
std::string TriggerPositionName(int code);

// The code whose name equals `name` exactly; nothing when no name matches (the field then keeps its value).
std::optional<int> ClockCode(const std::string& name);
std::optional<int> PowerZoomClockCode(const std::string& name);
std::optional<int> TriggerPositionCode(const std::string& name);

} // namespace trace
