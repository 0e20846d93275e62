#include "checks/CBackplaneTestDoc.h"

#include "checks/ChecklistTicks.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

namespace checks {

CBackplaneTestDoc::CBackplaneTestDoc(const BackplaneSignalList& list)
    : list(list), enabled(static_cast<std::size_t>(list.Size()), true) {}

void CBackplaneTestDoc::SetEnabled(std::vector<bool> flags) {
    flags.resize(enabled.size(), false);
    if (flags == enabled)
        return;
    enabled = std::move(flags);
    SetModified(true);
    UpdateAllViews(nullptr, BackplaneHint::ChecklistChanged);
}

bool CBackplaneTestDoc::ReadBackBoxes(const std::vector<bool>& boxes) {
    const std::vector<bool> before = enabled;
    SetEnabled(ReadBackTicks(list.Levels(), enabled, boxes));
    return enabled != before;
}

void CBackplaneTestDoc::SetAll(bool on) {
    SetEnabled(std::vector<bool>(enabled.size(), on));
}

void CBackplaneTestDoc::ClearResults() {
    resultLines.clear();
    UpdateAllViews(nullptr, BackplaneHint::ResultsCleared);
}

void CBackplaneTestDoc::AddResult(const std::string& line) {
    resultLines.push_back(line);
    SetModified(true);
    UpdateAllViews(nullptr, BackplaneHint::ResultAdded, {static_cast<int>(resultLines.size()) - 1});
}

bool CBackplaneTestDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kBackplaneFile);
    const auto entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (enabled[i])
            writer.WriteRecord({"Test", entries[i].name});
    if (!resultLines.empty()) {
        writer.WriteLine("");
        writer.WriteLine("Results");
        for (const std::string& line : resultLines)
            writer.WriteRecord({line});
    }
    if (!writer.Commit())
        return false;
    SetModified(false);
    return true;
}

bool CBackplaneTestDoc::LoadFrom(records::RecordFileReader& reader, platform::MessageSink& messages) {
    std::vector<std::string> ticked;
    std::vector<std::string> results;
    std::vector<std::string> fields;
    bool inResults = false;
    while (reader.NextRecord(fields)) {
        if (inResults)
            results.push_back(fields[0]);
        else if (fields[0] == "Results")
            inResults = true;
        else if (fields[0] == "Test" && fields.size() >= 2 && !fields[1].empty())
            ticked.push_back(fields[1]);
    }
    if (!reader.CheckHeader(messages))
        return false;
    std::vector<bool> flags(enabled.size(), false);
    for (const std::string& name : ticked)
        if (const int entry = list.Find(name); entry >= 0)
            flags[static_cast<std::size_t>(entry)] = true;
    enabled = std::move(flags);
    resultLines = std::move(results);
    SetModified(true);
    UpdateAllViews(nullptr, BackplaneHint::Loaded);
    return true;
}

bool CBackplaneTestDoc::Load(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kBackplaneFile);
    return reader.Open(path, messages) && LoadFrom(reader, messages);
}

bool CBackplaneTestDoc::LoadBytes(std::string bytes, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kBackplaneFile);
    reader.OpenBytes(std::move(bytes));
    return LoadFrom(reader, messages);
}

std::unique_ptr<CBackplaneTestDoc> CBackplaneTestDoc::Read(const std::string& path,
                                                           const BackplaneSignalList& list,
                                                           platform::MessageSink& messages) {
    auto doc = std::make_unique<CBackplaneTestDoc>(list);
    if (!doc->Load(path, messages))
        return nullptr;
    doc->SetModified(false);
    return doc;
}

} // namespace checks
