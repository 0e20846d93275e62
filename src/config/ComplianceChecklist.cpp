#include "config/ComplianceChecklist.h"

#include "platform/DataFolders.h"

#include <fstream>
#include <sstream>

namespace config {

namespace {

std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

void ComplianceChecklist::Read(std::istream& in) {
    entries.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine)
            line.resize(kMaxLine);
        Add(line);
    }
}

void ComplianceChecklist::ReadText(const std::string& text) {
    std::istringstream in(text);
    Read(in);
}

bool ComplianceChecklist::Load(const platform::DataFolders& folders, const std::filesystem::path& name) {
    entries.clear();
    const std::filesystem::path path = folders.FindDataFile(name);
    std::ifstream in;
    if (!path.empty())
        in.open(path, std::ios::binary);
    if (!in.is_open())
        return false;
    Read(in);
    return true;
}

void ComplianceChecklist::Add(const std::string& raw) {
    // A CR of a CR LF line end is not part of a title or a description.
    const std::string line = !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
    if (!line.empty() && line[0] == '<') {
        if (entries.empty())
            return;
        std::string text = TrimEnd(line).substr(1);
        if (!text.empty() && text.back() == '>')
            text.pop_back();
        entries.back().instruction = text;
        return;
    }
    ChecklistEntry entry;
    const std::size_t period = line.find('.');
    if (!line.empty() && line[0] == '[') {
        entry.section = true;
        entry.text = line.substr(1);
        if (!entry.text.empty() && entry.text.back() == ']')
            entry.text.pop_back();
        entry.name = line;
        entry.description = line;
    } else {
        entry.text = line;
        entry.parent = -1;
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i)
            if (entries[static_cast<std::size_t>(i)].section) {
                entry.parent = i;
                break;
            }
        entry.name = period == std::string::npos ? line : line.substr(0, period);
        entry.identifier = period == std::string::npos ? "" : line.substr(0, period);
        entry.description =
            period == std::string::npos ? line : line.substr(std::min(line.size(), period + 2));
    }
    entries.push_back(std::move(entry));
}

int ComplianceChecklist::Find(const std::string& name) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace config
