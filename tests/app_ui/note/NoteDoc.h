#pragma once

#include "platform/Document.h"
#include "records/RecordFileKind.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
}

namespace notes {

// What changed in a note: its lines, or how they are shown.
enum class NoteHint { LinesChanged, CaseChanged };
// The line a notice is about; -1 for the whole note.
struct NoteChange {
    int line = -1;
};

// A note: numbered stamps, shown in upper case or as written. The document type that proves the
// shell: it is defined here, in the tests, and gets File New, Open, Save and its own commands without
// any change to the program.
class NoteDoc : public platform::DocumentOf<NoteHint, NoteChange> {
public:
    static constexpr records::RecordFileKind kNoteFile{"Note File", records::HeaderCheckStyle::FoundValue,
                                                       "note"};

    const std::vector<std::string>& Lines() const { return lines; }
    // Adds "Stamp 1", "Stamp 2", ...
    void Stamp();
    void Clear();
    bool UpperCase() const { return upperCase; }
    void SetUpperCase(bool on);

    // The note file: the header, a "Case" record and one "Line" record per line. Null when the file
    // cannot be read or is not a note file (the message has been shown).
    static std::unique_ptr<NoteDoc> Read(const std::string& path, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;

private:
    std::vector<std::string> lines;
    bool upperCase = false;
};

} // namespace notes
