#include "config/CComplianceDoc.h"

#include "platform/Format.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

#include <cctype>
#include <fstream>

namespace config {

namespace {

std::uint32_t Hex(const std::string& text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

int Decimal(const std::string& text) {
    int value = 0;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 100000000; ++at)
        value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

// Pairs of hexadecimal digits from the left into bytes 7 down to 0; a missing pair leaves its byte 0.
std::uint64_t AddressOf(const std::string& text) {
    std::uint64_t value = 0;
    for (int byte = 7; byte >= 0; --byte) {
        const std::size_t at = static_cast<std::size_t>(7 - byte) * 2;
        const std::uint64_t pair = at < text.size() ? Hex(text.substr(at, 2)) & 0xFF : 0;
        value |= pair << (8 * byte);
    }
    return value;
}

} // namespace

CComplianceDoc::CComplianceDoc(const platform::DataFolders& folders, platform::MessageSink& messages)
    : CComplianceDoc(folders) {
    device.Maps().Load(folders, messages);
}

CComplianceDoc::CComplianceDoc(const platform::DataFolders& folders) : folders(folders) {
    flags.fill(true);
}

void CComplianceDoc::SetAllFlags(bool on) {
    flags.fill(on);
    UpdateAllViews(nullptr, ComplianceHint::Selection);
}

void CComplianceDoc::ClearResults() {
    results.clear();
    UpdateAllViews(nullptr, ComplianceHint::Results);
}

void CComplianceDoc::AddResult(const ComplianceResult& result) {
    results.push_back(result);
    SetModified(true);
}

ComplianceChecklist CComplianceDoc::ReadChecklist() const {
    ComplianceChecklist checklist;
    if (checklistFile.empty())
        checklist.Load(folders);
    else
        checklist.Load(platform::DataFolders(checklistFile.parent_path(), {}, {}), checklistFile.filename());
    return checklist;
}

void CComplianceDoc::SetDemoDevice() {
    device.SetStored(0x1317, 0x0985, 0x0000000080000000ull, "Admtek Inc.", "Network Controller");
    UpdateAllViews(nullptr, ComplianceHint::Device);
}

std::unique_ptr<CComplianceDoc> CComplianceDoc::Read(const std::string& path,
                                                     const platform::DataFolders& folders,
                                                     platform::MessageSink& messages) {
    auto doc = std::make_unique<CComplianceDoc>(folders);
    if (!doc->ReadFile(path, messages))
        return nullptr;
    doc->SetPath(path);
    doc->SetModified(false);
    return doc;
}

bool CComplianceDoc::ReadFile(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kComplianceFile);
    if (!reader.Open(path, messages))
        return false;
    return ReadRecords(reader, messages);
}

bool CComplianceDoc::ReadBytes(std::string bytes, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kComplianceFile);
    reader.OpenBytes(std::move(bytes));
    return ReadRecords(reader, messages);
}

bool CComplianceDoc::ReadRecords(records::RecordFileReader& reader, platform::MessageSink& messages) {
    std::uint16_t vendorId = 0, deviceId = 0;
    std::uint64_t address = 0;
    std::string vendorName, className;
    std::vector<std::string> names;
    std::vector<ComplianceResult> read;
    std::vector<std::string> f;
    while (reader.NextRecord(f)) {
        const std::string& key = f[0];
        if (f.size() >= 2 && key == "VendorID")
            vendorId = static_cast<std::uint16_t>(Hex(f[1]));
        else if (f.size() >= 2 && key == "DeviceID")
            deviceId = static_cast<std::uint16_t>(Hex(f[1]));
        else if (f.size() >= 2 && key == "Address")
            address = AddressOf(f[1]);
        else if (f.size() >= 2 && key == "VendorName")
            vendorName = f[1];
        else if (f.size() >= 2 && key == "Class")
            className = f[1];
        else if (f.size() >= 3 && key == "Test")
            names.push_back(f[1].empty() ? f[2] : f[1]);
        else if (f.size() >= 5 && key == "Result") {
            ComplianceResult result;
            result.id = ComplianceTestId::FromText(f[1]);
            result.status = f[2] == "Passed"    ? ComplianceResult::Passed
                            : f[2] == "Failed"  ? ComplianceResult::Failed
                            : f[2] == "Skipped" ? ComplianceResult::Skipped
                                                : ComplianceResult::Unknown;
            result.failureCode = Decimal(f[3]);
            result.description = f[4];
            read.push_back(std::move(result));
        }
    }
    if (!reader.CheckHeader(messages))
        return false;
    device.SetStored(vendorId, deviceId, address, vendorName, className);
    flags.fill(false);
    const ComplianceChecklist checklist = ReadChecklist();
    for (const std::string& name : names) {
        const int at = checklist.Find(name);
        if (at >= 0 && at < kSelectionFlags)
            flags[static_cast<std::size_t>(at)] = true;
    }
    results = std::move(read);
    UpdateAllViews(nullptr, ComplianceHint::Loaded);
    return true;
}

bool CComplianceDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kComplianceFile);
    writer.WriteRecord({"VendorID", platform::Format("%04x", device.VendorId())});
    writer.WriteRecord({"DeviceID", platform::Format("%04x", device.DeviceId())});
    writer.WriteRecord(
        {"Address", platform::Format("%016llx", static_cast<unsigned long long>(device.Address()))});
    writer.WriteRecord({"VendorName", device.VendorName()});
    writer.WriteRecord({"Class", device.ClassName()});
    const ComplianceChecklist checklist = ReadChecklist();
    const auto& entries = checklist.Entries();
    for (std::size_t i = 0; i < entries.size() && i < flags.size(); ++i)
        if (flags[i])
            writer.WriteRecord({"Test", entries[i].identifier, entries[i].description});
    for (const ComplianceResult& result : results)
        writer.WriteRecord({"Result", result.id.Text(), result.StatusText(),
                            std::to_string(result.failureCode), result.description});
    if (!writer.Commit())
        return false;
    SetModified(false);
    return true;
}

std::vector<std::string> CComplianceDoc::ResultLines() const {
    std::vector<std::string> lines;
    for (const ComplianceResult& result : results)
        lines.push_back(result.Label() + "\t" + result.description + "\t" + result.ResultText());
    return lines;
}

} // namespace config
