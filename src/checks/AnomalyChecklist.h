#pragma once

#include "link/BoardCapabilities.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace checks {

// One line of the anomaly checklist: level 0 a category, 1 a group, 2 a check.
struct ChecklistEntry {
    int level;
    const char* text;
};

inline constexpr int kChecklistMaskBytes = 16;
using ChecklistMask = std::array<std::uint8_t, kChecklistMaskBytes>;

// The protocol and timing checks the analyzer can watch for, as the board offers them: the PCI list,
// or the VME list on the VME family. Checks are numbered from 1 by their place among the level-2
// entries; the number also begins their text.
class AnomalyChecklist {
public:
    static const AnomalyChecklist& Pci();
    static const AnomalyChecklist& Vme();
    static const AnomalyChecklist& For(const analyzer::BoardCapabilities& board);

    std::span<const ChecklistEntry> Entries() const { return entries; }
    int Size() const { return static_cast<int>(entries.size()); }
    std::vector<int> Levels() const;
    int CheckCount() const { return static_cast<int>(checkEntries.size()); }
    // The text of check `number`, or empty when the list has no such check.
    std::string CheckText(int number) const;
    // The check number of entry `index`; 0 for a heading.
    int CheckOfEntry(int index) const;
    // The first entry whose text is `text`, or -1.
    int Find(const std::string& text) const;

    // The 16 bytes the analyzer is told which checks to ignore by: bit k is set when check k + 1 is
    // not enabled; bits beyond the last check stay 0.
    ChecklistMask DisableMask(const std::vector<bool>& enabled) const;

private:
    explicit AnomalyChecklist(std::span<const ChecklistEntry> entries);

    std::span<const ChecklistEntry> entries;
    std::vector<int> checkEntries; // entry index of check n + 1
};

} // namespace checks
