#pragma once

#include "checks/BackplaneSignalList.h"
#include "platform/Document.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
}

namespace checks {

// What changed in a backplane test document: the ticks, a result line added, or the whole document
// (cleared for a new test, or loaded from a file).
enum class BackplaneHint { ChecklistChanged, ResultAdded, ResultsCleared, Loaded };
struct BackplaneChange {
    int line = -1; // the result line added
};

// A backplane test: which signals of the board's list are ticked, and the result lines of the last
// test, both kept in the backplane test file.
class CBackplaneTestDoc : public platform::DocumentOf<BackplaneHint, BackplaneChange> {
public:
    explicit CBackplaneTestDoc(const BackplaneSignalList& list);

    const BackplaneSignalList& List() const { return list; }
    const std::vector<bool>& Enabled() const { return enabled; }
    bool ReadBackBoxes(const std::vector<bool>& boxes);
    void SetAll(bool on);

    const std::vector<std::string>& ResultLines() const { return resultLines; }
    void ClearResults();
    void AddResult(const std::string& line);

    bool Write(const std::string& path, platform::MessageSink& messages) override;
    static std::unique_ptr<CBackplaneTestDoc> Read(const std::string& path, const BackplaneSignalList& list,
                                                   platform::MessageSink& messages);
    // "&Load": the ticks and result lines of the file; a file that cannot be read or is not a backplane
    // test file shows its message and leaves the document as it was.
    bool Load(const std::string& path, platform::MessageSink& messages);
    bool LoadBytes(std::string bytes, platform::MessageSink& messages);

private:
    bool LoadFrom(records::RecordFileReader& reader, platform::MessageSink& messages);
    void SetEnabled(std::vector<bool> flags);

    const BackplaneSignalList& list;
    std::vector<bool> enabled;
    std::vector<std::string> resultLines;
};

} // namespace checks
