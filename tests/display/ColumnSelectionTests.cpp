/*
 * Drives column selection in the state list with plain, Ctrl and Shift clicks and checks which
 * columns end up selected. The fixture builds a default PCI list, finds columns by group or signal
 * name and reads the selection back in list order. The clicks build on each other: the list and
 * the anchor carry over from one call to the next, so their order matters.
 */
#include "display/ColumnSelection.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"

#include <gtest/gtest.h>

namespace {

using signals::SignalDef;

class ColumnSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogs.BuildCatalogs(signals::BusKind::Pci);
        signals::BuildDefault(list, catalogs, analyzer::BoardCapabilities(analyzer::kOsprey, false, 0, 0), 32,
                              signals::ListKind::State);
    }
    // The Start member of the group or the single signal with this name.
    SignalDef& Column(const std::string& name) {
        for (auto& s : list)
            if (s->groupName == name || (s->groupName.empty() && s->name == name))
                return *s;
        throw std::runtime_error("no column " + name);
    }
    std::vector<std::string> Selected() {
        std::vector<std::string> names;
        // A grouped signal with an empty groupName is skipped, so a fully selected group gives one
        // name instead of one per member.
        for (auto& s : list)
            if (s->selected && (!s->grouped || !s->groupName.empty()))
                names.push_back(s->groupName.empty() ? s->name : s->groupName);
        return names;
    }

    signals::SignalCatalogs catalogs;
    signals::SignalList list;
    SignalDef* anchor = nullptr;
};

TEST_F(ColumnSelectionTest, ClickSelectsTheGroupAloneCtrlTogglesShiftExtendsFromTheAnchor) {
    display::SelectColumn(list, Column("C/BE[7:0]"), false, false, anchor);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"C/BE[7:0]"}));
    EXPECT_EQ(anchor, &Column("C/BE[7:0]"));
    // Every member of the group is selected with its Start member.
    EXPECT_TRUE(list[list.IndexOf(&Column("C/BE[7:0]")) + 7].selected);

    display::SelectColumn(list, Column("FRAME"), true, false, anchor);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"C/BE[7:0]", "FRAME"}));
    display::SelectColumn(list, Column("C/BE[7:0]"), true, false, anchor);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"FRAME"}));
    EXPECT_EQ(anchor, &Column("C/BE[7:0]")); // toggling keeps the anchor

    // The range runs from the anchor C/BE[7:0], although that was just toggled off, to PAR64.
    // FRAME lies after the range and stays selected, so Shift adds to the selection.
    display::SelectColumn(list, Column("PAR64"), false, true, anchor);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"C/BE[7:0]", "PAR", "PAR64", "FRAME"}));

    display::SelectColumn(list, Column("AD[63:0]"), false, false, anchor);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"AD[63:0]"}));
}

} // namespace
