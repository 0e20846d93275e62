// Commands: the registry of ids and texts, and the routing that asks the active window before the
// program's other targets.

#include "shell/CommandRegistry.h"
#include "shell/CommandRouter.h"
#include "shell/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using shell::CommandId;

TEST(CommandRegistry, HoldsTheStandardCommandsAndGivesNewOnesFreshIds) {
    shell::CommandRegistry registry;
    const shell::Command* open = registry.Find(CommandId::FileOpen);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text, "&Open...");
    EXPECT_EQ(open->key, shell::StandardKey::Open);
    ASSERT_NE(registry.Find(CommandId::RulerSampleNumbers), nullptr);
    EXPECT_TRUE(registry.Find(CommandId::RulerSampleNumbers)->checkable);
    EXPECT_EQ(registry.Find(CommandId::GoToMarker2)->tip, "Jump to Marker");
    // Every fixed id but None has its command.
    for (int id = 1; id < static_cast<int>(CommandId::HelpAbout) + 1; ++id)
        EXPECT_NE(registry.Find(static_cast<CommandId>(id)), nullptr) << id;
    EXPECT_EQ(registry.Find(CommandId::None), nullptr);

    std::set<CommandId> added;
    for (int i = 0; i < 3; ++i)
        added.insert(registry.Add({CommandId::FileOpen, "S&tamp", "Stamp the note"}));
    EXPECT_EQ(added.size(), 3u);
    for (CommandId id : added) {
        EXPECT_GE(static_cast<int>(id), static_cast<int>(CommandId::FirstRegistered));
        EXPECT_EQ(registry.Find(id)->text, "S&tamp");
        EXPECT_EQ(registry.Find(id)->id, id);
    }
    // Adding does not replace a standard command.
    EXPECT_EQ(registry.Find(CommandId::FileOpen)->text, "&Open...");
}

// A window that runs some commands, some of them only now and then.
class FakeWindow : public shell::CommandTarget {
public:
    bool Handles(CommandId id) const override {
        return id == CommandId::GoToStart || id == CommandId::EditCopy;
    }
    bool CanRun(CommandId id) const override { return id == CommandId::EditCopy ? canCopy : true; }
    void Run(CommandId id) override { ran.push_back(id); }
    bool IsChecked(CommandId) const override { return true; }
    void Changed() { StateChanged(); }
    bool canCopy = false;
    std::vector<CommandId> ran;
};

class CommandRouterTest : public ::testing::Test {
protected:
    CommandRouterTest() {
        program.Add(CommandId::EditCopy, [this] { ++programCopies; });
        program.Add(
            CommandId::FileExit, [this] { ++exits; }, [this] { return exitAllowed; });
        program.Add(
            CommandId::ViewToolBar, [] {}, {}, [this] { return toolBarShown; });
        router.AddTarget(program);
    }
    FakeWindow window;
    shell::CommandTarget* active = nullptr;
    shell::CommandTable program;
    shell::CommandRouter router{[this] { return active; }};
    int programCopies = 0;
    int exits = 0;
    bool exitAllowed = true;
    bool toolBarShown = true;
};

TEST_F(CommandRouterTest, TheActiveWindowIsAskedFirstThenTheProgramsTargets) {
    // No window: the program's copy runs; commands nobody handles are disabled.
    EXPECT_EQ(router.TargetFor(CommandId::EditCopy), &program);
    EXPECT_TRUE(router.Run(CommandId::EditCopy));
    EXPECT_EQ(programCopies, 1);
    EXPECT_EQ(router.TargetFor(CommandId::Compare), nullptr);
    EXPECT_FALSE(router.CanRun(CommandId::Compare));
    EXPECT_FALSE(router.Run(CommandId::Compare));
    EXPECT_FALSE(router.CanRun(CommandId::GoToStart));

    // A window that handles Copy takes it over, also while it cannot run it: then it is disabled, not
    // passed on.
    active = &window;
    EXPECT_TRUE(router.CanRun(CommandId::GoToStart));
    EXPECT_EQ(router.TargetFor(CommandId::EditCopy), &window);
    EXPECT_FALSE(router.CanRun(CommandId::EditCopy));
    EXPECT_FALSE(router.Run(CommandId::EditCopy));
    window.canCopy = true;
    EXPECT_TRUE(router.Run(CommandId::EditCopy));
    EXPECT_TRUE(router.Run(CommandId::GoToStart));
    EXPECT_EQ(window.ran, (std::vector<CommandId>{CommandId::EditCopy, CommandId::GoToStart}));
    EXPECT_EQ(programCopies, 1);
    // What the window does not handle still reaches the program.
    EXPECT_TRUE(router.Run(CommandId::FileExit));
    EXPECT_EQ(exits, 1);

    // The active window is asked for anew: once it has gone it is never reached.
    active = nullptr;
    EXPECT_TRUE(router.Run(CommandId::EditCopy));
    EXPECT_EQ(programCopies, 2);
    EXPECT_EQ(window.ran.size(), 2u);
}

TEST_F(CommandRouterTest, EnablingAndCheckMarksComeFromTheHandlingTarget) {
    EXPECT_TRUE(router.CanRun(CommandId::FileExit));
    exitAllowed = false;
    EXPECT_FALSE(router.CanRun(CommandId::FileExit));
    EXPECT_FALSE(router.Run(CommandId::FileExit));
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(router.IsChecked(CommandId::ViewToolBar));
    toolBarShown = false;
    EXPECT_FALSE(router.IsChecked(CommandId::ViewToolBar));
    EXPECT_FALSE(router.IsChecked(CommandId::EditCopy)); // no check mark given
    EXPECT_FALSE(router.IsChecked(CommandId::Compare));

    // A target taken out is no longer asked.
    router.RemoveTarget(program);
    EXPECT_EQ(router.TargetFor(CommandId::FileExit), nullptr);
}

TEST(CommandTarget, TellsItsListenerThatItsStateChanged) {
    FakeWindow window;
    window.Changed(); // nobody listens yet
    int told = 0;
    window.SetStateListener([&] { ++told; });
    window.Changed();
    window.Changed();
    EXPECT_EQ(told, 2);
    window.SetStateListener({});
    window.Changed();
    EXPECT_EQ(told, 2);
}

} // namespace
