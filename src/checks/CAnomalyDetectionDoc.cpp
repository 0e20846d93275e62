#include "checks/CAnomalyDetectionDoc.h"

#include "checks/ChecklistTicks.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

namespace checks {

CAnomalyDetectionDoc::CAnomalyDetectionDoc(const AnomalyChecklist& list)
    : list(list), enabled(static_cast<std::size_t>(list.Size()), true) {}

void CAnomalyDetectionDoc::SetEnabled(std::vector<bool> flags) {
    flags.resize(enabled.size(), false);
    if (flags == enabled)
        return;
    enabled = std::move(flags);
    SetModified(true);
    UpdateAllViews(nullptr, AnomalyHint::ChecklistChanged);
}

bool CAnomalyDetectionDoc::ReadBackBoxes(const std::vector<bool>& boxes) {
    const std::vector<bool> before = enabled;
    SetEnabled(ReadBackTicks(list.Levels(), enabled, boxes));
    return enabled != before;
}

void CAnomalyDetectionDoc::SetAll(bool on) {
    SetEnabled(std::vector<bool>(enabled.size(), on));
}

void CAnomalyDetectionDoc::ClearViolations() {
    violations.clear();
    UpdateAllViews(nullptr, AnomalyHint::ViolationsCleared);
}

void CAnomalyDetectionDoc::AddViolation(int number) {
    if (violations.size() < kMaxViolations)
        violations.push_back(static_cast<std::uint32_t>(number));
    UpdateAllViews(nullptr, AnomalyHint::ViolationAdded, {number});
}

bool CAnomalyDetectionDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kAnomalyFile);
    const auto entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (enabled[i])
            writer.WriteRecord({"Test", entries[i].text});
    if (!writer.Commit())
        return false;
    SetModified(false);
    return true;
}

bool CAnomalyDetectionDoc::LoadFrom(records::RecordFileReader& reader, platform::MessageSink& messages) {
    std::vector<std::string> named;
    std::vector<std::string> fields;
    while (reader.NextRecord(fields)) {
        if (fields[0] != "Test" || fields.size() < 2)
            continue;
        // An entry is named by the second field, or by the third when the second is empty.
        if (!fields[1].empty())
            named.push_back(fields[1]);
        else if (fields.size() > 2)
            named.push_back(fields[2]);
    }
    if (!reader.CheckHeader(messages))
        return false;
    std::vector<bool> flags(enabled.size(), false);
    for (const std::string& text : named)
        if (const int entry = list.Find(text); entry >= 0)
            flags[static_cast<std::size_t>(entry)] = true;
    SetEnabled(std::move(flags));
    return true;
}

bool CAnomalyDetectionDoc::Load(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kAnomalyFile);
    return reader.Open(path, messages) && LoadFrom(reader, messages);
}

bool CAnomalyDetectionDoc::LoadBytes(std::string bytes, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kAnomalyFile);
    reader.OpenBytes(std::move(bytes));
    return LoadFrom(reader, messages);
}

std::unique_ptr<CAnomalyDetectionDoc> CAnomalyDetectionDoc::Read(const std::string& path,
                                                                 const AnomalyChecklist& list,
                                                                 platform::MessageSink& messages) {
    auto doc = std::make_unique<CAnomalyDetectionDoc>(list);
    if (!doc->Load(path, messages))
        return nullptr;
    doc->SetModified(false);
    return doc;
}

} // namespace checks
