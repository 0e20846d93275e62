#include "config/ConfigDeviceRecord.h"

#include "config/PciIdDatabase.h"
#include "platform/Format.h"

#include <cstdio>

namespace config {

namespace {

std::uint16_t Word(const ConfigDeviceRecord::Raw& raw, int at) {
    return static_cast<std::uint16_t>(raw[static_cast<std::size_t>(at)] |
                                      raw[static_cast<std::size_t>(at) + 1] << 8);
}

std::uint32_t Dword(const ConfigDeviceRecord::Raw& raw, int at) {
    return static_cast<std::uint32_t>(Word(raw, at)) | static_cast<std::uint32_t>(Word(raw, at + 2)) << 16;
}

const char* YesNo(bool on) {
    return on ? "Yes" : "No";
}

} // namespace

void ConfigDeviceRecord::Set(const Raw& record) {
    raw = record;
    vendorId = Word(raw, 0);
    deviceId = Word(raw, 2);
    command = Word(raw, 4);
    status = Word(raw, 6);
    revision = raw[8];
    address = static_cast<std::uint64_t>(config::Dword(raw, 64)) |
              static_cast<std::uint64_t>(config::Dword(raw, 68)) << 32;
    vendorName = maps.VendorName(vendorId);
    className = maps.ClassName(ClassCode());
}

void ConfigDeviceRecord::SetStored(std::uint16_t vendor, std::uint16_t device, std::uint64_t location,
                                   const std::string& vendorText, const std::string& classText) {
    vendorId = vendor;
    deviceId = device;
    address = location;
    vendorName = vendorText;
    className = classText;
}

std::uint32_t ConfigDeviceRecord::ClassCode() const {
    return static_cast<std::uint32_t>(raw[11]) << 16 | static_cast<std::uint32_t>(raw[10]) << 8 | raw[9];
}

std::uint32_t ConfigDeviceRecord::Dword(int index) const {
    return config::Dword(raw, index * 4);
}

std::string ConfigDeviceRecord::DeviceRevText() const {
    return platform::Format("%04x.%02x", deviceId, revision);
}

std::string ConfigDeviceRecord::AddressText() const {
    return platform::Format("%08X %08X", static_cast<unsigned>(address >> 32),
                            static_cast<unsigned>(address));
}

std::vector<BitLine> ConfigDeviceRecord::CommandLines() const {
    static const char* const names[] = {
        "I/O Enabled", "Memory Enabled", "Master Enabled", "Special Cycles", "Mem WR and INV",
        "VGA Snoop",   "Parity Error",   "Stepping Ctrl",  "SERR# Enable",   "Fast Back-Back"};
    std::vector<BitLine> lines;
    for (int bit = 0; bit < 10; ++bit)
        lines.push_back({names[bit], YesNo(command & (1u << bit))});
    return lines;
}

std::vector<BitLine> ConfigDeviceRecord::StatusLines() const {
    static const char* const devsel[] = {"Fast", "Medium", "Slow", ""};
    auto bit = [this](int n) { return YesNo(status & (1u << n)); };
    return {{"Capabilities List", bit(4)},
            {"66 MHz Capable", bit(5)},
            {"Fast Back-Back", bit(7)},
            {"MSTR Data Parity Error", bit(8)},
            {"DEVSEL Timing", devsel[(status >> 9) & 3]},
            {"Signaled Target Abort", bit(11)},
            {"Received Target Abort", bit(12)},
            {"Received Master Abort", bit(13)},
            {"Signaled System Error", bit(14)},
            {"Detected Parity Error", bit(15)}};
}

DeviceLocation DeviceLocation::FromAddress(std::uint64_t address) {
    const auto word = static_cast<std::uint32_t>(address);
    return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 11) & 0x1F),
            static_cast<int>((word >> 8) & 7)};
}

std::string DeviceLocation::Text() const {
    return platform::Format("%02x:%02x.%d", bus, device, function);
}

bool DeviceLocation::Parse(const std::string& text, DeviceLocation& out) {
    unsigned bus = 0, device = 0, function = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x.%1u%c", &bus, &device, &function, &tail) != 3 || device > 31 ||
        function > 7 || text.size() != 7)
        return false;
    out = {static_cast<int>(bus), static_cast<int>(device), static_cast<int>(function)};
    return true;
}

DeviceNames NamesOf(const ConfigDeviceRecord& record, const PciIdDatabase& database) {
    const std::uint32_t code = record.ClassCode();
    DeviceNames names;
    names.className = database.ClassText(code);
    names.vendorName = database.Vendor(record.VendorId());
    names.deviceName = database.Device(record.VendorId(), record.DeviceId());
    if (names.deviceName.empty())
        names.deviceName = "Device";
    names.interfaceName =
        database.Interface(static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>(code >> 8),
                           static_cast<std::uint8_t>(code));
    return names;
}

std::string LspciLine(const ConfigDeviceRecord& record, const PciIdDatabase& database) {
    const DeviceNames names = NamesOf(record, database);
    const std::uint32_t code = record.ClassCode();
    // With the code beside it, a class the database does not know is just "Class".
    const bool named = !database.Class(static_cast<std::uint8_t>(code >> 16)).empty();
    std::string line = DeviceLocation::FromAddress(record.Address()).Text() + " " +
                       (named ? names.className : "Class") +
                       platform::Format(" [%04x]: ", (record.ClassCode() >> 8) & 0xFFFF);
    if (!names.vendorName.empty())
        line += names.vendorName + " ";
    line += names.deviceName + platform::Format(" [%04x:%04x]", record.VendorId(), record.DeviceId());
    if (record.Revision() != 0)
        line += platform::Format(" (rev %02x)", record.Revision());
    return line;
}

} // namespace config
