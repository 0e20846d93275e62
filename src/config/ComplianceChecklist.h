#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace platform {
class DataFolders;
}

namespace config {

// One entry of the checklist: a section, or a test under the section before it.
struct ChecklistEntry {
    bool section = false;
    std::string text;        // a section's title, or the test's whole line
    std::string name;        // before the first period; the whole line for a section or a line without one
    std::string identifier;  // before the first period; empty for a section or a line without one
    std::string description; // after the period and the character after it; else the whole line
    std::string instruction; // shown to the operator before the test runs; empty for none
    int parent = -1;         // the section's entry index; -1 at top level
};

// The compliance checklist "ComplianceChecklist.txt": "[" lines are sections, "<" lines the
// instruction of the entry above them, every other line a test under the current section. Entry k
// (instruction lines not counted) owns selection flag k.
class ComplianceChecklist {
public:
    static constexpr const char* kFileName = "ComplianceChecklist.txt";
    static constexpr std::size_t kMaxLine = 511;

    void Read(std::istream& in);
    void ReadText(const std::string& text);
    // From the data folders (the start-up working directory first); false, and empty, when missing.
    bool Load(const platform::DataFolders& folders, const std::filesystem::path& name = kFileName);

    const std::vector<ChecklistEntry>& Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }
    // The first entry whose name is `name`, or -1.
    int Find(const std::string& name) const;

private:
    void Add(const std::string& line);
    std::vector<ChecklistEntry> entries;
};

} // namespace config
