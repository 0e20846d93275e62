#include "config/PciIdDatabase.h"

#include "platform/Format.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace config {

namespace {

// `digits` hexadecimal digits at the start of `text`, followed by white space and a name.
bool ParseIdLine(const std::string& text, std::size_t digits, std::uint32_t& id, std::string& name) {
    if (text.size() < digits + 2)
        return false;
    id = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return false;
        id = id << 4 | static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    if (text[digits] != ' ' && text[digits] != '\t')
        return false;
    std::size_t at = digits;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    std::size_t end = text.size();
    while (end > at && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (at == end)
        return false;
    name = text.substr(at, end - at);
    return true;
}

int Tabs(const std::string& line) {
    int n = 0;
    while (n < static_cast<int>(line.size()) && line[static_cast<std::size_t>(n)] == '\t')
        ++n;
    return n;
}

} // namespace

bool PciIdDatabase::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = platform::Format("PCI ID database %s not found: device, subclass and interface names "
                                 "are not shown (Debian installs it with the package pci.ids).",
                                 path.string().c_str());
        return false;
    }
    Read(in);
    return true;
}

void PciIdDatabase::ReadText(const std::string& text) {
    std::istringstream in(text);
    Read(in);
}

void PciIdDatabase::Read(std::istream& in) {
    enum class Section { None, Vendor, Class } section = Section::None;
    VendorEntry* vendor = nullptr;
    ClassEntry* klass = nullptr;
    SubclassEntry* subclass = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const int tabs = Tabs(line);
        const std::string body = line.substr(static_cast<std::size_t>(tabs));
        std::uint32_t id = 0;
        std::string name;
        if (tabs == 0) {
            vendor = nullptr, klass = nullptr, subclass = nullptr;
            section = Section::None;
            if (body.size() > 2 && body[0] == 'C' && body[1] == ' ' &&
                ParseIdLine(body.substr(2), 2, id, name)) {
                klass = &classes[static_cast<std::uint8_t>(id)];
                klass->name = name;
                classNames[static_cast<std::uint8_t>(id)] = name;
                section = Section::Class;
            } else if (ParseIdLine(body, 4, id, name)) {
                vendor = &vendors[static_cast<std::uint16_t>(id)];
                vendor->name = name;
                vendorNames[static_cast<std::uint16_t>(id)] = name;
                section = Section::Vendor;
            }
            continue;
        }
        if (section == Section::Vendor && tabs == 1 && vendor && ParseIdLine(body, 4, id, name)) {
            vendor->devices[static_cast<std::uint16_t>(id)] = name;
        } else if (section == Section::Class && tabs == 1 && klass && ParseIdLine(body, 2, id, name)) {
            subclass = &klass->subclasses[static_cast<std::uint8_t>(id)];
            subclass->name = name;
        } else if (section == Section::Class && tabs == 2 && subclass && ParseIdLine(body, 2, id, name)) {
            subclass->interfaces[static_cast<std::uint8_t>(id)] = name;
        }
        // Subsystem lines (two tabs under a device) and anything else: not used.
    }
}

std::string PciIdDatabase::Vendor(std::uint16_t id) const {
    auto it = vendors.find(id);
    return it == vendors.end() ? std::string() : it->second.name;
}

std::string PciIdDatabase::Device(std::uint16_t vendor, std::uint16_t device) const {
    auto it = vendors.find(vendor);
    if (it == vendors.end())
        return {};
    auto d = it->second.devices.find(device);
    return d == it->second.devices.end() ? std::string() : d->second;
}

std::string PciIdDatabase::Class(std::uint8_t base) const {
    auto it = classes.find(base);
    return it == classes.end() ? std::string() : it->second.name;
}

std::string PciIdDatabase::Subclass(std::uint8_t base, std::uint8_t sub) const {
    auto it = classes.find(base);
    if (it == classes.end())
        return {};
    auto s = it->second.subclasses.find(sub);
    return s == it->second.subclasses.end() ? std::string() : s->second.name;
}

std::string PciIdDatabase::Interface(std::uint8_t base, std::uint8_t sub, std::uint8_t progIf) const {
    auto it = classes.find(base);
    if (it == classes.end())
        return {};
    auto s = it->second.subclasses.find(sub);
    if (s == it->second.subclasses.end())
        return {};
    auto p = s->second.interfaces.find(progIf);
    return p == s->second.interfaces.end() ? std::string() : p->second;
}

std::string PciIdDatabase::ClassText(std::uint32_t classCode) const {
    const auto base = static_cast<std::uint8_t>(classCode >> 16);
    const auto sub = static_cast<std::uint8_t>(classCode >> 8);
    std::string name = Subclass(base, sub);
    if (name.empty())
        name = Class(base);
    if (name.empty())
        name = platform::Format("Class %04x", (classCode >> 8) & 0xFFFF);
    return name;
}

} // namespace config
