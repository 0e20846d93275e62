#pragma once

#include "config/ChecklistSelection.h"
#include "config/ComplianceResult.h"
#include "config/ConfigDeviceRecord.h"
#include "platform/DataFolders.h"
#include "platform/Document.h"
#include "records/RecordFileKind.h"

#include <memory>
#include <string>
#include <vector>

namespace records {
class RecordFileReader;
}

namespace config {

// What changed in a compliance document: the device, the selection, the results, or all of it (a
// file was read).
enum class ComplianceHint { Device, Selection, Results, Loaded };
struct ComplianceChange {};

// A compliance test document: the device under test, 500 selection flags over the checklist's entries
// (all set at first), and the results of the last run or of the file read.
class CComplianceDoc : public platform::DocumentOf<ComplianceHint, ComplianceChange> {
public:
    // Reads the name maps for its device record (their warnings shown) and keeps the folders the
    // checklist is read from.
    CComplianceDoc(const platform::DataFolders& folders, platform::MessageSink& messages);
    // Without reading the maps: a document a file is read into, or one for tests.
    explicit CComplianceDoc(const platform::DataFolders& folders);

    ConfigDeviceRecord& Device() { return device; }
    const ConfigDeviceRecord& Device() const { return device; }
    SelectionFlags& Flags() { return flags; }
    const SelectionFlags& Flags() const { return flags; }
    void SetAllFlags(bool on);
    const std::vector<ComplianceResult>& Results() const { return results; }
    void ClearResults();
    void AddResult(const ComplianceResult& result);
    // The checklist as the file holds it now (read anew each time).
    ComplianceChecklist ReadChecklist() const;
    const platform::DataFolders& Folders() const { return folders; }
    // Reads the checklist from this file instead of finding "ComplianceChecklist.txt".
    void SetChecklistFile(const std::filesystem::path& path) { checklistFile = path; }

    // The device without an analyzer: vendor 1317, device 0985 at 0x0000000080000000, "Admtek Inc.",
    // "Network Controller".
    void SetDemoDevice();

    // The compliance file. Null when it cannot be read or is not a compliance file (the message shown).
    static std::unique_ptr<CComplianceDoc> Read(const std::string& path, const platform::DataFolders& folders,
                                                platform::MessageSink& messages);
    // Reads `path` into this document; false (message shown) when it is not a compliance file.
    bool ReadFile(const std::string& path, platform::MessageSink& messages);
    // The same from bytes held in memory.
    bool ReadBytes(std::string bytes, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;

    // The results report's lines as the Print command lays them out: one per result.
    std::vector<std::string> ResultLines() const;

private:
    bool ReadRecords(records::RecordFileReader& reader, platform::MessageSink& messages);

    platform::DataFolders folders;
    std::filesystem::path checklistFile;
    ConfigDeviceRecord device;
    SelectionFlags flags{};
    std::vector<ComplianceResult> results;
};

} // namespace config
