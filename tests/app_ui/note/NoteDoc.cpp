/*
 * Keeps a note's lines and case setting, and reads and writes them as records; each change sets
 * the modified flag before telling the views.
 */
#include "note/NoteDoc.h"

#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

namespace notes {

void NoteDoc::Stamp() {
    // The number follows the current count: a note read with two lines gets "Stamp 3", and after
    // Clear it starts at 1 again.
    lines.push_back("Stamp " + std::to_string(lines.size() + 1));
    SetModified(true);
    UpdateAllViews(nullptr, NoteHint::LinesChanged, {static_cast<int>(lines.size()) - 1});
}

void NoteDoc::Clear() {
    lines.clear();
    SetModified(true);
    UpdateAllViews(nullptr, NoteHint::LinesChanged);
}

void NoteDoc::SetUpperCase(bool on) {
    upperCase = on;
    SetModified(true);
    UpdateAllViews(nullptr, NoteHint::CaseChanged);
}

std::unique_ptr<NoteDoc> NoteDoc::Read(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(kNoteFile);
    if (!reader.Open(path, messages))
        return nullptr;
    auto note = std::make_unique<NoteDoc>();
    std::vector<std::string> fields;
    while (reader.NextRecord(fields)) {
        // Guards the fields[1] reads below; shorter records are skipped.
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Case")
            note->upperCase = fields[1] == "Upper";
        else if (fields[0] == "Line")
            note->lines.push_back(fields[1]);
    }
    // The header is judged after the records are read, so a failure here drops the note already
    // filled.
    if (!reader.CheckHeader(messages))
        return nullptr;
    return note;
}

bool NoteDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(kNoteFile);
    writer.WriteRecord({"Case", upperCase ? "Upper" : "Lower"});
    for (const std::string& line : lines)
        writer.WriteRecord({"Line", line});
    return writer.Commit();
}

} // namespace notes
