#pragma once

#include <cstdint>

namespace analyzer {

// The analyzer's USB ids, used when the settings ("Setup"/"UsbVendorId", "Setup"/"UsbProductId", as
// decimal numbers) name none. packaging/60-quillon.rules grants access to the same pair.
inline constexpr std::uint16_t kDefaultUsbVendorId = 0x1209;
inline constexpr std::uint16_t kDefaultUsbProductId = 0x0001;

} // namespace analyzer
