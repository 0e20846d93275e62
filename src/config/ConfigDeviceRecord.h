#pragma once

#include "config/ConfigNameMaps.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace config {

class PciIdDatabase;

// One decoded line of the analysis panel: a register bit's name and what it says.
struct BitLine {
    std::string name;
    std::string value;
};

// The device a configuration scan found: the 72-byte record the analyzer reads back (the 64-byte
// configuration header, dwords 0..15 least significant byte first, then the device's location in two
// 32-bit words), its decoded identity, and the vendor and class names from the name maps. All fields
// are zero and the names empty until a device is set.
class ConfigDeviceRecord {
public:
    static constexpr int kRecordBytes = 72;
    static constexpr int kHeaderBytes = 64;
    using Raw = std::array<std::uint8_t, kRecordBytes>;

    // Copies the record, decodes it and looks its names up in the maps.
    void Set(const Raw& raw);
    // Takes identity and names as a file stored them, with no lookup.
    void SetStored(std::uint16_t vendorId, std::uint16_t deviceId, std::uint64_t address,
                   const std::string& vendorName, const std::string& className);

    const Raw& RawRecord() const { return raw; }
    std::uint16_t VendorId() const { return vendorId; }
    std::uint16_t DeviceId() const { return deviceId; }
    std::uint16_t Command() const { return command; }
    std::uint16_t Status() const { return status; }
    std::uint8_t Revision() const { return revision; }
    // Byte 11 base class, byte 10 subclass, byte 9 programming interface.
    std::uint32_t ClassCode() const;
    std::uint64_t Address() const { return address; }
    // The header's dword `index` (0..15).
    std::uint32_t Dword(int index) const;
    const std::string& VendorName() const { return vendorName; }
    const std::string& ClassName() const { return className; }

    ConfigNameMaps& Maps() { return maps; }
    const ConfigNameMaps& Maps() const { return maps; }

    // "%04x.%02x" of the device and revision ID.
    std::string DeviceRevText() const;
    // 64 bits in uppercase hexadecimal, two groups of eight digits.
    std::string AddressText() const;
    // Command bits 0..9, "Yes" or "No" each.
    std::vector<BitLine> CommandLines() const;
    // The status items: single bits "Yes"/"No", DEVSEL timing "Fast", "Medium", "Slow" or empty.
    std::vector<BitLine> StatusLines() const;

private:
    Raw raw{};
    std::uint16_t vendorId = 0;
    std::uint16_t deviceId = 0;
    std::uint16_t command = 0;
    std::uint16_t status = 0;
    std::uint8_t revision = 0;
    std::uint64_t address = 0;
    std::string vendorName;
    std::string className;
    ConfigNameMaps maps;
};

// The location the analyzer reports for a device, as bus, device and function: the configuration
// address of a host bridge (bus 23..16, device 15..11, function 10..8) in the record's first word.
struct DeviceLocation {
    int bus = 0;
    int device = 0;
    int function = 0;

    static DeviceLocation FromAddress(std::uint64_t address);
    // "BB:DD.F", as lspci writes it.
    std::string Text() const;
    // Reads "BB:DD.F" (hexadecimal bus and device, function 0..7); false when it is not one.
    static bool Parse(const std::string& text, DeviceLocation& out);
    bool operator==(const DeviceLocation&) const = default;
};

// The names lspci gives a device, from the system's PCI ID database where it has them.
struct DeviceNames {
    std::string className;     // subclass name, else class name, else "Class %04x"
    std::string vendorName;    // empty when the database does not know the vendor
    std::string deviceName;    // "Device" when it does not know the device
    std::string interfaceName; // the programming interface's name; empty when none
};
DeviceNames NamesOf(const ConfigDeviceRecord& record, const PciIdDatabase& database);
// One line as `lspci -nn` prints it: location, class [code], vendor, device [vendor:device] (rev NN).
std::string LspciLine(const ConfigDeviceRecord& record, const PciIdDatabase& database);

} // namespace config
