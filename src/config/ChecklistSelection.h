#pragma once

#include "config/ComplianceChecklist.h"

#include <array>
#include <vector>

namespace config {

// The selection flags of a compliance document: one per checklist entry, 500 at most.
inline constexpr int kSelectionFlags = 500;
using SelectionFlags = std::array<bool, kSelectionFlags>;

// Brings the flags in line with the tree's check boxes after a click or a key: a section whose box
// changed takes the box's state and gives it to every test under it, box and flag; under a section that
// did not change, each test's flag takes its own box. `boxes` has one entry per checklist entry and is
// updated where a section's change reaches its tests.
void SyncFlagsWithBoxes(const ComplianceChecklist& checklist, SelectionFlags& flags,
                        std::vector<bool>& boxes);

// The next test to run after entry `after` (-1 for the first): the first test under a section whose
// flag is set and whose index is above `after`, walking the sections in order; tests outside any
// section never run. -1 when there is none.
int NextCheckedTest(const ComplianceChecklist& checklist, const SelectionFlags& flags, int after);

} // namespace config
