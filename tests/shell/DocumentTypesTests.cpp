// The nine document types in their order, and the items of File > New that make them.

#include "shell/CommandRegistry.h"
#include "shell/DocumentTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks that the registry filled by RegisterDocumentTypes and the table returned by
// StandardNewItems share one numbering of types. Constants such as kTraceDoc serve as positions in
// the registry, so moving or inserting a type changes what they refer to. The New items carry the
// same numbers, and their commands must be found in a CommandRegistry.
TEST(DocumentTypes, NineTypesInRegistrationOrder) {
    platform::DocTemplateRegistry registry;
    shell::RegisterDocumentTypes(registry);
    ASSERT_EQ(registry.Count(), shell::kDocumentTypeCount);
    const std::vector<std::string> names = {"Trace", "Performance", "Master",   "Config",       "Compliance",
                                            "AnDet", "Target",      "Stimulus", "BackplaneTest"};
    for (int i = 0; i < registry.Count(); ++i) {
        EXPECT_EQ(registry.At(i).Info().documentName, names[static_cast<std::size_t>(i)]);
        // No subsystem has given its factories yet.
        EXPECT_FALSE(registry.At(i).CanCreate());
        EXPECT_FALSE(registry.At(i).CanOpen());
    }
    EXPECT_EQ(registry.At(shell::kBackplaneTestDoc).Info().resourceId, 188);
    EXPECT_EQ(registry.At(shell::kAnomalyDetectionDoc).Info().filter, "Anomaly Detection (*.adt)");
    // The extension is matched without regard to case, as .TRA finds the trace type; a path that
    // no type claims gives -1.
    EXPECT_EQ(registry.FindByPath("/tmp/run1.TRA"), shell::kTraceDoc);
    EXPECT_EQ(registry.FindByPath("x.bpt"), shell::kBackplaneTestDoc);
    EXPECT_EQ(registry.FindByPath("x.txt"), -1);
}

TEST(DocumentTypes, EveryTypeHasItsNewItemsWithRegisteredCommands) {
    const shell::CommandRegistry registry;
    std::set<int> types;
    std::set<shell::CommandId> commands;
    for (const shell::NewItem& item : shell::StandardNewItems()) {
        types.insert(item.type);
        // The second member is false when the command was already in the set, so two items sharing
        // a command fail here.
        EXPECT_TRUE(commands.insert(item.command).second) << "twice: " << static_cast<int>(item.command);
        EXPECT_NE(registry.Find(item.command), nullptr) << static_cast<int>(item.command);
    }
    // Several items may make the same type, so the distinct types are counted, not the items.
    EXPECT_EQ(types.size(), static_cast<std::size_t>(shell::kDocumentTypeCount));
    // The menu's order: Capture, Performance and Exerciser first, then the types of New itself.
    const std::vector<shell::NewItem>& items = shell::StandardNewItems();
    EXPECT_EQ(items.front().command, shell::CommandId::NewState);
    EXPECT_EQ(items.front().variant, 1);
    EXPECT_EQ(items[1].variant, 0);
    EXPECT_EQ(items[6].command, shell::CommandId::NewStatistics);
    EXPECT_EQ(items[6].variant, 4);
    EXPECT_EQ(items[9].submenu, std::vector<std::string>{"Exerciser"});
    EXPECT_EQ(items[9].type, shell::kStimulusDoc);
    EXPECT_EQ(items[10].type, shell::kTargetDoc);
    EXPECT_TRUE(items[10].submenu.empty());
}

} // namespace
