#include "sim/SimDeviceFile.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace sim {

namespace {

constexpr std::pair<SimPciFault, const char*> kFaultNames[] = {
    {SimPciFault::None, "none"},
    {SimPciFault::IdentityWritable, "identity-writable"},
    {SimPciFault::CommandReservedWritable, "command-reserved-writable"},
    {SimPciFault::CommandStuck, "command-stuck"},
    {SimPciFault::StatusWritable, "status-writable"},
    {SimPciFault::BarNotPowerOfTwo, "bar-not-power-of-two"},
    {SimPciFault::BarTypeWritable, "bar-type-writable"},
    {SimPciFault::InterruptLineReadOnly, "interrupt-line-read-only"},
    {SimPciFault::BusNumbersReadOnly, "bus-numbers-read-only"},
    {SimPciFault::DecodesWhenDisabled, "decodes-when-disabled"},
    {SimPciFault::PciXNumbersStale, "pci-x-numbers-stale"},
};

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "BB:DD.F" (after an optional "DDDD:" domain) at the start of `line`.
bool ParseLocation(const std::string& line, SimPciDevice::Image& image) {
    std::string text = line.substr(0, line.find_first_of(" \t"));
    if (text.size() == 12 && text[4] == ':')
        text = text.substr(5);
    unsigned bus = 0, device = 0, function = 0;
    char tail = 0;
    if (text.size() != 7 ||
        std::sscanf(text.c_str(), "%2x:%2x.%1u%c", &bus, &device, &function, &tail) != 3 || device > 31 ||
        function > 7 || text[2] != ':' || text[5] != '.')
        return false;
    image.bus = static_cast<int>(bus);
    image.device = static_cast<int>(device);
    image.function = static_cast<int>(function);
    return true;
}

// "XX: b0 b1 ... b15": false when the line is not one; `offset` the row's first byte.
bool ParseHexRow(const std::string& line, int& offset, std::uint8_t* bytes) {
    if (line.size() < 3 || line[2] != ':' || HexValue(line[0]) < 0 || HexValue(line[1]) < 0)
        return false;
    offset = HexValue(line[0]) * 16 + HexValue(line[1]);
    std::istringstream in(line.substr(3));
    std::string token;
    int n = 0;
    while (in >> token) {
        if (n == 16 || token.size() != 2 || HexValue(token[0]) < 0 || HexValue(token[1]) < 0)
            return false;
        bytes[n++] = static_cast<std::uint8_t>(HexValue(token[0]) * 16 + HexValue(token[1]));
    }
    return n == 16 && offset % 16 == 0;
}

} // namespace

std::string SimDeviceFile::FaultName(SimPciFault fault) {
    for (const auto& [value, name] : kFaultNames)
        if (value == fault)
            return name;
    return "none";
}

bool SimDeviceFile::ParseFault(const std::string& name, SimPciFault& fault) {
    for (const auto& [value, text] : kFaultNames)
        if (name == text) {
            fault = value;
            return true;
        }
    return false;
}

bool SimDeviceFile::Parse(const std::string& text, std::vector<SimPciDevice::Image>& devices,
                          std::string& error) {
    std::vector<SimPciDevice::Image> read;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int expected = 0; // the offset of the next hex row of the function being read
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    auto finish = [&]() {
        if (read.empty() || expected >= SimPciDevice::kHeaderBytes)
            return true;
        error = "the function at line " + std::to_string(number) +
                " ends before its 64-byte header does (rows 00: to 30: are needed)";
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        int offset = 0;
        std::uint8_t row[16];
        if (line.rfind("fault ", 0) == 0) {
            if (read.empty() || expected != 0)
                return fail("a fault line must follow a device's location line");
            if (!ParseFault(line.substr(6), read.back().fault))
                return fail("unknown fault \"" + line.substr(6) + "\"");
        } else if (ParseHexRow(line, offset, row)) {
            if (read.empty())
                return fail("a hex row before any device's location line");
            if (offset != expected || offset >= SimPciDevice::kConfigBytes)
                return fail("expected the row at offset " + std::to_string(expected));
            std::copy(row, row + 16, read.back().bytes.begin() + offset);
            expected += 16;
            read.back().knownBytes = expected;
        } else {
            if (!finish())
                return false;
            SimPciDevice::Image image;
            if (!ParseLocation(line, image))
                return fail("neither a device location (BB:DD.F) nor a hex row: " + line.substr(0, 40));
            for (const auto& other : read)
                if (other.bus == image.bus && other.device == image.device &&
                    other.function == image.function)
                    return fail("a second device at the same location");
            read.push_back(image);
            expected = 0;
        }
    }
    if (!finish())
        return false;
    if (read.empty()) {
        error = "no devices in the file";
        return false;
    }
    for (auto& image : read)
        if (image.knownBytes < SimPciDevice::kHeaderBytes)
            image.knownBytes = SimPciDevice::kHeaderBytes;
    devices = std::move(read);
    return true;
}

bool SimDeviceFile::Load(const std::filesystem::path& path, std::vector<SimPciDevice::Image>& devices,
                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the devices file " + path.string();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Parse(text, devices, error)) {
        error = path.string() + ", " + error;
        return false;
    }
    return true;
}

} // namespace sim
