/*
 * Checks the platform helpers for settings, formatting, waiting and signalling, each apart from
 * the others. The polling waits run on a fake clock, so their timing can be compared exactly; the
 * event test uses a real second thread.
 */
#include "platform/Event.h"
#include "platform/FakeClock.h"
#include "platform/Format.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MemoryProfile, ReturnsDefaultsUntilSetAndKeepsSectionsApart) {
    platform::MemoryProfile profile;
    EXPECT_EQ(profile.GetInt("Setup", "BaudRate", 57600), 57600);
    EXPECT_EQ(profile.GetString("Setup", "ComPort", "USB"), "USB");
    profile.SetInt("Setup", "BaudRate", 115200);
    // The same key in another section must not disturb the number stored above.
    profile.SetString("Display", "BaudRate", "x");
    EXPECT_EQ(profile.GetInt("Setup", "BaudRate", 0), 115200);
    EXPECT_EQ(profile.GetString("Display", "BaudRate", ""), "x");
}

TEST(Format, FillsPrintfFields) {
    EXPECT_EQ(platform::Format("Error writing to %s, err %d", "COM1", 5), "Error writing to COM1, err 5");
    EXPECT_EQ(platform::Format("%s", ""), "");
}

TEST(PollingWaitHelper, GivesUpAfterItsStepsOnTheFakeClock) {
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter(clock);
    const auto start = clock.NowMs();
    EXPECT_FALSE(waiter.WaitUntil([] { return false; }, 10, 5));
    // The arguments 10 and 5 multiply to the 50 ms that a hopeless wait takes.
    EXPECT_EQ(clock.NowMs() - start, 50);
    waiter.Pause(2000);
    EXPECT_EQ(clock.NowMs() - start, 2050);
}

TEST(PollingWaitHelper, EndsAsSoonAsTheConditionHolds) {
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter(clock);
    int checks = 0;
    EXPECT_TRUE(waiter.WaitUntil([&] { return ++checks == 3; }, 100, 50));
    EXPECT_EQ(checks, 3);
}

TEST(Event, AutoResetsAfterWakingOneWait) {
    platform::Event event;
    EXPECT_FALSE(event.WaitFor(0));
    std::thread setter([&] { event.Set(); });
    // Works whichever thread comes first, since the signal is kept until a wait takes it.
    event.Wait();
    setter.join();
    // The wait above used up the signal.
    EXPECT_FALSE(event.WaitFor(0));
}

} // namespace
