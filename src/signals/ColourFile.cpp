#include "signals/ColourFile.h"

#include "platform/Format.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace signals {

std::filesystem::path ColourFilePath(const std::string& folder, const char* fileName) {
    return std::filesystem::path(folder) / fileName;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

// Reads a hexadecimal number the way a "%x" conversion does: an optional 0x, then as many hex digits as
// there are. No digits give 0; more than 32 bits keep the low 32.
std::uint32_t ReadHex(const std::string& field) {
    std::size_t i = 0;
    if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X'))
        i = 2;
    std::uint32_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

template <typename Entry> void ReadInto(std::vector<Entry>& catalog, const std::filesystem::path& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return;
    // How many lines of each (lower-case) name were applied so far.
    std::map<std::string, int> seen;
    std::string line;
    while (std::getline(file, line)) {
        std::string name;
        std::uint32_t colour = 0;
        if (!ParseColourLine(line, name, colour))
            continue;
        const std::string key = LowerText(name);
        const int occurrence = seen[key]++;
        // The n-th line of a name goes to the n-th entry of that name, or to the last one when there are
        // fewer: a file written from a catalog with two entries of one name then restores both.
        Entry* target = nullptr;
        int found = 0;
        for (Entry& entry : catalog) {
            if (LowerText(entry.name) != key)
                continue;
            target = &entry;
            if (found++ == occurrence)
                break;
        }
        if (target != nullptr)
            target->colour = colour;
    }
}

// Writes `text` to `fileName` through a temporary file in the same folder renamed over it.
bool WriteWhole(const std::filesystem::path& fileName, const std::string& text) {
    const std::filesystem::path folder = fileName.parent_path();
    const std::string name = fileName.filename().string();
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the old file's permissions, or the usual ones for a new file.
    std::error_code statusError;
    const auto status = std::filesystem::status(fileName, statusError);
    const auto mode = (!statusError && std::filesystem::exists(status))
                          ? static_cast<mode_t>(status.permissions() & std::filesystem::perms::all)
                          : static_cast<mode_t>(0644);
    ::fchmod(fd, mode);
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok) {
        std::error_code error;
        std::filesystem::rename(pattern, fileName, error);
        ok = !error;
    }
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

template <typename Entry>
bool WriteFrom(const std::vector<Entry>& catalog, const std::filesystem::path& fileName) {
    std::string text;
    for (const Entry& entry : catalog)
        text += platform::Format("%s %x\n", entry.name.c_str(), static_cast<unsigned>(entry.colour));
    return WriteWhole(fileName, text);
}

template <typename Entry>
bool SetIn(std::vector<Entry>& catalog, const std::filesystem::path& fileName, const std::string& name,
           std::uint32_t colour) {
    for (Entry& entry : catalog) {
        if (entry.name == name) {
            entry.colour = colour;
            break;
        }
    }
    return WriteFrom(catalog, fileName);
}

} // namespace

bool ParseColourLine(const std::string& line, std::string& name, std::uint32_t& colour) {
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin]))
        ++begin;
    std::size_t end = line.size();
    while (end > begin && (IsBlank(line[end - 1]) || line[end - 1] == '\r' || line[end - 1] == '\n'))
        --end;
    std::size_t split = end;
    while (split > begin && !IsBlank(line[split - 1]))
        --split;
    if (split == begin)
        return false; // no separator: a name without colour, or a colour without name
    colour = ReadHex(line.substr(split, end - split));
    std::size_t nameEnd = split;
    while (nameEnd > begin && IsBlank(line[nameEnd - 1]))
        --nameEnd;
    name = line.substr(begin, nameEnd - begin);
    return true;
}

void ReadColourFile(std::vector<BusSignal>& catalog, const std::filesystem::path& fileName) {
    ReadInto(catalog, fileName);
}

void ReadColourFile(std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName) {
    ReadInto(catalog, fileName);
}

bool WriteColourFile(const std::vector<BusSignal>& catalog, const std::filesystem::path& fileName) {
    return WriteFrom(catalog, fileName);
}

bool WriteColourFile(const std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName) {
    return WriteFrom(catalog, fileName);
}

bool SetCatalogColour(std::vector<BusSignal>& catalog, const std::filesystem::path& fileName,
                      const std::string& name, std::uint32_t colour) {
    return SetIn(catalog, fileName, name, colour);
}

bool SetCatalogColour(std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName,
                      const std::string& name, std::uint32_t colour) {
    return SetIn(catalog, fileName, name, colour);
}

} // namespace signals
