#include "config/ChecklistSelection.h"

namespace config {

void SyncFlagsWithBoxes(const ComplianceChecklist& checklist, SelectionFlags& flags,
                        std::vector<bool>& boxes) {
    const auto& entries = checklist.Entries();
    boxes.resize(entries.size(), false);
    for (std::size_t i = 0; i < entries.size() && i < flags.size(); ++i) {
        if (!entries[i].section)
            continue;
        const bool changed = flags[i] != boxes[i];
        flags[i] = boxes[i];
        for (std::size_t t = i + 1; t < entries.size() && t < flags.size(); ++t) {
            if (entries[t].section)
                break;
            if (changed)
                boxes[t] = boxes[i];
            flags[t] = boxes[t];
        }
    }
    // Tests before the first section follow their own boxes.
    for (std::size_t t = 0; t < entries.size() && t < flags.size() && !entries[t].section; ++t)
        flags[t] = boxes[t];
}

int NextCheckedTest(const ComplianceChecklist& checklist, const SelectionFlags& flags, int after) {
    const auto& entries = checklist.Entries();
    for (std::size_t i = 0; i < entries.size() && i < flags.size(); ++i) {
        if (entries[i].section || entries[i].parent < 0)
            continue;
        if (flags[i] && static_cast<int>(i) > after)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace config
