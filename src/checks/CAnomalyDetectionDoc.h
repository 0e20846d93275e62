#pragma once

#include "checks/AnomalyChecklist.h"
#include "platform/Document.h"

#include <cstdint>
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

// What changed in an anomaly detection document: the ticks of its checklist, or the violations of the
// run (a new one, or all cleared).
enum class AnomalyHint { ChecklistChanged, ViolationAdded, ViolationsCleared };
struct AnomalyChange {
    int check = 0; // the violated check, for ViolationAdded
};

// An anomaly detection: which checks of the board's list are enabled, and the violations the current
// run found. The checklist is what the file keeps; the violations belong to the run and are not saved.
class CAnomalyDetectionDoc : public platform::DocumentOf<AnomalyHint, AnomalyChange> {
public:
    static constexpr std::size_t kMaxViolations = 100000;

    explicit CAnomalyDetectionDoc(const AnomalyChecklist& list);

    const AnomalyChecklist& List() const { return list; }
    const std::vector<bool>& Enabled() const { return enabled; }
    // Takes the boxes of the tree after a click or key, by the heading rule; true when a flag changed.
    bool ReadBackBoxes(const std::vector<bool>& boxes);
    void SetAll(bool on);
    ChecklistMask DisableMask() const { return list.DisableMask(enabled); }

    const std::vector<std::uint32_t>& Violations() const { return violations; }
    void ClearViolations();
    // Keeps check `number` (while fewer than kMaxViolations are kept) and tells the views.
    void AddViolation(int number);

    // The anomaly file: the header and one "Test" record per enabled entry, headings included.
    bool Write(const std::string& path, platform::MessageSink& messages) override;
    // File Open: a document on `list` ticked as the file says, or null (the message has been shown).
    static std::unique_ptr<CAnomalyDetectionDoc> Read(const std::string& path, const AnomalyChecklist& list,
                                                      platform::MessageSink& messages);
    // "&Load": ticks the entries the file names; a file that cannot be read or is not an anomaly file
    // shows its message and leaves the checklist as it was.
    bool Load(const std::string& path, platform::MessageSink& messages);
    // The same, from bytes held in memory (the fuzzer's way in).
    bool LoadBytes(std::string bytes, platform::MessageSink& messages);

private:
    bool LoadFrom(records::RecordFileReader& reader, platform::MessageSink& messages);
    void SetEnabled(std::vector<bool> flags);

    const AnomalyChecklist& list;
    std::vector<bool> enabled;
    std::vector<std::uint32_t> violations;
};

} // namespace checks
