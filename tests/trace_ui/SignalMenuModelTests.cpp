// The signal popup menu's rules over a PCI board's State list: Collapse and Expand enabling, grouping
// the selected signals, and the Change Signal dialog's choices, range checks and replacement.

#include "display/CommandChoice.h"
#include "display/DefineSignalTable.h"
#include "display/SignalMenuModel.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalListEditing.h"

#include <gtest/gtest.h>

namespace {

using namespace display;

const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, analyzer::kPci, 0);

// The catalogs and the list are rebuilt for each test, so a test may regroup or replace signals
// freely. Both come from the same board capabilities, which lets a signal of the list be looked up
// among the catalog's entries.
class SignalMenuModelTest : public ::testing::Test {
protected:
    SignalMenuModelTest() {
        // The catalogs must be filled first, because the default list is built from them.
        catalogs.BuildCatalogs(kPci32);
        signals::BuildDefault(list, catalogs, kPci32, 64, signals::ListKind::State);
    }
    signals::SignalDef& Named(const std::string& name) {
        // A group answers to the groupName on its start signal, so "AD[63:0]" gives the first
        // signal of that group. The first match in list order wins.
        for (auto& s : list)
            if (s->name == name || (s->IsStart() && s->groupName == name))
                return *s;
        // This marks the test as failed but does not stop it, and the reference still has to refer
        // to something, so checks after a missing name look at the wrong signal.
        ADD_FAILURE() << "no signal " << name;
        return list[0];
    }
    // Replaces the selection instead of adding to it. The order of the names does not matter,
    // since only flags are set.
    void Select(std::initializer_list<const char*> names) {
        for (auto& s : list)
            s->selected = false;
        for (const char* n : names)
            signals::SelectGroup(list, Named(n), true);
    }
    std::size_t IndexOf(const std::string& name) { return list.IndexOf(&Named(name)); }

    signals::SignalCatalogs catalogs;
    signals::SignalList list{signals::ListKind::State};
};

// Collapse needs the clicked signal to be selected along with at least one other entry. The many
// bits of AD[63:0] count as one entry, so that group alone is not enough.
TEST_F(SignalMenuModelTest, CollapseAndExpandEnabling) {
    Select({"FRAME"});
    EXPECT_FALSE(CollapseEnabled(list, Named("FRAME")));
    Select({"FRAME", "IRDY"});
    EXPECT_TRUE(CollapseEnabled(list, Named("FRAME")));
    EXPECT_FALSE(CollapseEnabled(list, Named("TRDY"))); // not selected itself
    // A group counts once.
    Select({"AD[63:0]"});
    EXPECT_FALSE(CollapseEnabled(list, Named("AD[63:0]")));
    Select({"AD[63:0]", "FRAME"});
    EXPECT_TRUE(CollapseEnabled(list, Named("AD[63:0]")));

    // AD[63:0] and FRAME are both still selected here, so FRAME is refused for not being a group,
    // not for lack of selection.
    EXPECT_TRUE(ExpandEnabled(list, Named("AD[63:0]")));
    EXPECT_FALSE(ExpandEnabled(list, Named("COMMAND"))); // a decoded group may not be ungrouped
    EXPECT_FALSE(ExpandEnabled(list, Named("FRAME")));
}

TEST_F(SignalMenuModelTest, CollapseMovesTheLaterSignalsBehindTheFirst) {
    Select({"PAR", "FRAME", "IRDY"});
    // Taken before grouping: PAR is the first of the three in the list, so it keeps this index and
    // becomes the start of the group.
    const std::size_t par = IndexOf("PAR");
    GroupSelected(list);
    signals::SignalDef& start = list[par];
    EXPECT_EQ(start.name, "PAR");
    EXPECT_TRUE(start.IsStart());
    EXPECT_TRUE(start.showValue);
    EXPECT_EQ(start.groupBitCount, 3);
    EXPECT_EQ(list[par + 1].name, "FRAME");
    EXPECT_EQ(list[par + 2].name, "IRDY");
    EXPECT_TRUE(list[par + 2].IsEnd());
    EXPECT_FALSE(start.groupName.empty());
}

TEST_F(SignalMenuModelTest, ChangeSignalChoicesAndRanges) {
    // This filter is not part of the fixture and outlives a test, so it is set here to keep an
    // earlier choice from leaking in.
    ChangeSignalModel::LastTypeFilter() = ChangeSignalModel::kAll;
    const auto decoded =
        ChangeSignalModel::Entries(catalogs, signals::ListKind::State, ChangeSignalModel::kDecoded);
    ASSERT_FALSE(decoded.empty());
    for (const SignalChoice& c : decoded)
        EXPECT_NE(c.decoded, nullptr);
    const auto all = ChangeSignalModel::Entries(catalogs, signals::ListKind::State, ChangeSignalModel::kAll);
    EXPECT_GT(all.size(), decoded.size());
    const int ad = ChangeSignalModel::InitialIndex(all, &Named("AD[63:0]"));
    ASSERT_GE(ad, 0);
    const SignalChoice& choice = all[static_cast<std::size_t>(ad)];
    ASSERT_NE(choice.bus, nullptr);
    EXPECT_EQ(choice.bus->name, "AD");
    // The expected index is searched for by hand. The fallback is -2, so a missing COMMAND cannot
    // agree with a not-found result of -1.
    EXPECT_EQ(ChangeSignalModel::InitialIndex(all, &Named("COMMAND")), [&] {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].decoded && all[i].decoded->name == "COMMAND")
                return static_cast<int>(i);
        return -2;
    }());

    // The arguments are LSB, then MSB. AD has 64 bits, so its highest MSB is 63 and 70 is refused.
    EXPECT_EQ(ChangeSignalModel::RangeMessage(choice, 0, 70), "MSB must be <= 63.");
    EXPECT_EQ(ChangeSignalModel::RangeMessage(choice, 5, 3), "MSB must be >= LSB.");
    EXPECT_EQ(ChangeSignalModel::RangeMessage(choice, -1, 3), "LSB must be >= 0.");
    EXPECT_EQ(ChangeSignalModel::RangeMessage(choice, 0, 31), "");
    // The existing AD[63:0] left as it is needs no replacement; AD[31:0] does.
    EXPECT_FALSE(ChangeSignalModel::ReplacesSignal(&Named("AD[63:0]"), choice, 0, 63));
    EXPECT_TRUE(ChangeSignalModel::ReplacesSignal(&Named("AD[63:0]"), choice, 0, 31));
    // With no existing signal there is nothing to keep, so even the full range calls for a new
    // one.
    EXPECT_TRUE(ChangeSignalModel::ReplacesSignal(nullptr, choice, 0, 63));
    EXPECT_EQ(ChangeSignalModel::StartRadix(signals::kTime), signals::kHex);
    EXPECT_EQ(ChangeSignalModel::StartRadix(signals::kOctal), signals::kOctal);
}

TEST_F(SignalMenuModelTest, ReplacementKeepsTheColumnsPlace) {
    const std::size_t at = IndexOf("AD[63:0]");
    // GroupEnd gives the index just past the group, so this is the column that follows AD[63:0].
    const std::size_t after = list.GroupEnd(at);
    const signals::SignalDef* next = &list[after];
    const auto all = ChangeSignalModel::Entries(catalogs, signals::ListKind::State, ChangeSignalModel::kBus);
    const SignalChoice choice =
        all[static_cast<std::size_t>(ChangeSignalModel::InitialIndex(all, &list[at]))];
    signals::SignalDef* made =
        ReplaceSignal(list, list[at], catalogs, choice, 0, 31, 64, 0x0000FF, signals::kHex, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list.IndexOf(made), at);
    EXPECT_EQ(made->groupName, "AD[31:0]");
    EXPECT_EQ(made->groupBitCount, 32);
    EXPECT_EQ(made->color, 0x0000FFu);
    EXPECT_TRUE(made->selected);
    // The new group fills at to at + 31, so the following column moves up from at + 64 to at + 32.
    EXPECT_EQ(list.IndexOf(next), at + 32);
}

TEST_F(SignalMenuModelTest, DefineSignalTableColumns) {
    // Up to 15 bits each bit has its own cell. From 16 bits on a cell covers four, rounded up: 17
    // bits need 5 cells.
    EXPECT_EQ(DefineSignalTable::CellsFor(1), 1);
    EXPECT_EQ(DefineSignalTable::CellsFor(15), 15);
    EXPECT_EQ(DefineSignalTable::CellsFor(16), 4);
    EXPECT_EQ(DefineSignalTable::CellsFor(17), 5);
    EXPECT_EQ(DefineSignalTable::CellsFor(64), 16);
    const auto columns = DefineSignalTable::Columns(catalogs);
    ASSERT_EQ(columns.size(), catalogs.BusSignals().size());
    bool ad = false;
    for (const DefineSignalColumn& c : columns)
        if (c.title == "AD[63:0]") {
            ad = true;
            EXPECT_EQ(c.cells, 16);
        }
    EXPECT_TRUE(ad);
}

TEST_F(SignalMenuModelTest, CommandChoicesAndTheDacForms) {
    const signals::DecodedSignal* command = catalogs.FindDecodedSignal("COMMAND");
    ASSERT_NE(command, nullptr);
    auto index = [&](const std::string& name) {
        for (std::size_t i = 0; i < command->patterns.size(); ++i)
            if (command->patterns[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    // Without this check a missing name would give -1, which could match a not-found result in the
    // comparisons below.
    ASSERT_GE(index("DAC-Mem Rd"), 0);
    for (int i : CommandChoice::Offered(*command))
        EXPECT_NE(command->patterns[static_cast<std::size_t>(i)].name.rfind("DAC-", 0), 0u);
    EXPECT_EQ(CommandChoice::Result(*command, index("Mem Rd"), true), index("DAC-Mem Rd"));
    EXPECT_EQ(CommandChoice::Result(*command, index("Mem Rd"), false), index("Mem Rd"));
    EXPECT_EQ(CommandChoice::Result(*command, index("Mem"), true), index("DAC-Mem"));
    bool dac = false;
    // Initial reverses Result: it gives the plain command's index and reports the DAC form through
    // the flag.
    EXPECT_EQ(CommandChoice::Initial(*command, "DAC-Mem Rd", false, &dac), index("Mem Rd"));
    EXPECT_TRUE(dac);
    // The flag is still true from the call before, so this also shows that Initial clears it.
    EXPECT_EQ(CommandChoice::Initial(*command, "Cfg Wr", false, &dac), index("Cfg Wr"));
    EXPECT_FALSE(dac);
    // With the third argument true the DAC form keeps its own index and the flag stays false.
    EXPECT_EQ(CommandChoice::Initial(*command, "DAC-Mem Rd", true, &dac), index("DAC-Mem Rd"));
    EXPECT_FALSE(dac);
    EXPECT_EQ(CommandChoice::Initial(*command, "nothing", false, &dac), -1);
}

} // namespace
