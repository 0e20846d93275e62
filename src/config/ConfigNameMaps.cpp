#include "config/ConfigNameMaps.h"

#include "platform/DataFolders.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace config {

namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A hexadecimal number as the maps write it; text that is not one reads as 0.
std::uint32_t HexId(const std::string& text) {
    std::size_t at = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        at = 2;
    if (at == text.size())
        return 0;
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        if (!std::isxdigit(static_cast<unsigned char>(text[at])))
            return 0;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        value = value << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

std::filesystem::path Locate(const platform::DataFolders& folders, const char* name) {
    return folders.FindDataFile(name);
}

} // namespace

void NameMap::Read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        const std::size_t blank = trimmed.find(' ');
        if (blank == std::string::npos)
            continue;
        std::size_t name = blank;
        while (name < trimmed.size() && IsSpace(trimmed[name]))
            ++name;
        entries.emplace_back(HexId(trimmed.substr(0, blank)), trimmed.substr(name));
    }
}

void NameMap::ReadText(const std::string& text) {
    std::istringstream in(text);
    Read(in);
}

const std::string* NameMap::Find(std::uint32_t id) const {
    for (const Entry& entry : entries)
        if (entry.first == id)
            return &entry.second;
    return nullptr;
}

void ConfigNameMaps::Load(const platform::DataFolders& folders, platform::MessageSink& messages) {
    struct File {
        const char* name;
        const char* warning;
        NameMap& map;
    };
    for (File file : {File{kVendorFile, "Warning: Vendor map file %s not found", vendors},
                      File{kClassFile, "Warning: Class map file %s not found", classes}}) {
        file.map.Clear();
        const std::filesystem::path path = Locate(folders, file.name);
        std::ifstream in;
        if (!path.empty())
            in.open(path, std::ios::binary);
        if (!in.is_open() || !in) {
            const std::filesystem::path expected = folders.WorkingDirectory() / file.name;
            messages.Show(platform::Format(file.warning, expected.string().c_str()), false);
            continue;
        }
        file.map.Read(in);
    }
}

std::string ConfigNameMaps::VendorName(std::uint16_t vendorId) const {
    if (const std::string* name = vendors.Find(vendorId))
        return *name;
    return platform::Format("Unknown - ID 0x%04x", vendorId);
}

std::string ConfigNameMaps::ClassName(std::uint32_t classCode) const {
    if (const std::string* name = classes.Find((classCode >> 16) & 0xFF))
        return *name;
    return platform::Format("Unknown - ID 0x%06x", classCode & 0xFFFFFF);
}

} // namespace config
