// The main frame's rules: New items, status-bar texts, command line, frame size, keep-alive.

#include "app/CommandLine.h"
#include "app/FrameGeometry.h"
#include "app/KeepAliveTicker.h"
#include "app/MenuRules.h"
#include "app/StatusBarText.h"
#include "link/BoardModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace analyzer;

namespace {

// One row of the table: the board's situation and the state wanted for seven of the New items. The
// order of expected is fixed by the array built in the test.
struct NewItemCase {
    const char* name;
    int model;
    bool demo;
    int busMode;
    int masterLock;
    // master, configuration, stimulus, target, compliance, anomaly, backplane
    bool expected[7];
};

TEST(NewItemRules, FollowTheBoardAndTheMasterLock) {
    const NewItemCase cases[] = {
        {"Osprey", kOsprey, false, kPci, 0, {true, true, true, true, true, true, true}},
        {"Kestrel", kKestrel, false, kVme, 0, {true, true, true, false, false, false, false}},
        {"Kite", kKite, false, kVmeP2, 0, {false, true, true, false, false, false, true}},
        {"Shrike", kShrike, false, kVmeP0, 0, {false, true, true, false, false, false, true}},
        {"Skua", kSkua, false, kVsb, 0, {true, true, true, true, false, false, true}},
        {"Merlin", kMerlin, false, kPci, 0, {true, true, true, false, false, true, true}},
        {"Falcon (Merlin class and VME)",
         kFalcon,
         false,
         kVme,
         0,
         {true, true, true, false, false, true, true}},
        {"Harrier", kHarrier, false, k2eSst, 0, {true, true, true, true, false, true, true}},
        {"Osprey, master lock", kOsprey, false, kPci, 1, {false, false, false, true, true, true, false}},
        {"demo in VSB mode", kDemoMode, true, kVsb, 0, {true, true, true, true, false, false, true}},
        {"demo in 2eSST mode", kDemoMode, true, k2eSst, 0, {true, true, true, true, false, true, true}},
    };
    for (const NewItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        app::NewItemInputs in;
        // A demo model says nothing about the hardware, so the bus mode decides: demo in VSB mode
        // expects the same items as Skua, and demo in 2eSST mode the same as Harrier.
        in.board = BoardCapabilities(c.model, c.demo, c.busMode, 0);
        in.masterLock = c.masterLock;
        const app::NewItemStates s = app::NewItemsEnabled(in);
        // Must list the items in the order of NewItemCase::expected, since the two are compared by
        // index.
        const bool got[7] = {s.master,     s.configuration,    s.stimulus,     s.target,
                             s.compliance, s.anomalyDetection, s.backplaneTest};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << "item " << i;
        // Not part of the table because it holds for every row, the one with the master lock
        // included.
        EXPECT_TRUE(s.performance);
    }
}

TEST(StatusBarTexts, ShowModelModeFrequencyAndLock) {
    EXPECT_EQ(app::StatusBarTextsFor("Harrier-1", {k2eSst, 0, 0, 20, 0}),
              (app::StatusBarTexts{"Harrier-1", "2eSST", "20 MHz", ""}));
    EXPECT_EQ(app::StatusBarTextsFor("Osprey-2", {kPciX, 1, 1, 133, 1}),
              (app::StatusBarTexts{"Osprey-2", "PCI-X", "133 MHz", "Master Lock"}));
    // Before the link is opened, and for a mode outside the table.
    EXPECT_EQ(app::StatusBarTextsFor("", {}), (app::StatusBarTexts{"", "PCI", "0 MHz", ""}));
    // A mode value without a name does not leave the pane empty but falls back to "PCI".
    EXPECT_EQ(app::StatusBarTextsFor("Demo Mode", {42, 0, 0, 0, 0}).busMode, "PCI");
}

TEST(CommandLine, FlagWordNamesTheInstance) {
    using app::CommandLine;
    EXPECT_EQ(CommandLine::Parse({"-lab2"}).instanceName, "lab2");
    EXPECT_EQ(CommandLine::Parse({"-first", "trace.tra", "-second"}).instanceName, "second");
    EXPECT_EQ(CommandLine::Parse({"trace.tra"}).instanceName, "");
    EXPECT_TRUE(CommandLine::Parse({"--help"}).help);
    EXPECT_TRUE(CommandLine::Parse({"--version"}).version);
    EXPECT_EQ(CommandLine::Parse({"--port", "SIM", "-makerun"}).port, "SIM");
    EXPECT_EQ(CommandLine::Parse({"--port=/dev/ttyUSB0"}).port, "/dev/ttyUSB0");
    EXPECT_FALSE(CommandLine::Parse({"--port"}).error.empty());
    // The other words are the files to open at start, in their order.
    EXPECT_EQ(CommandLine::Parse({"-lab2", "a.tra", "--port", "SIM", "setup.tsp"}).files,
              (std::vector<std::string>{"a.tra", "setup.tsp"}));
    EXPECT_EQ(app::ApplicationName(""), "Quillon!");
    EXPECT_EQ(app::ApplicationName("lab2"), "Quillon!-lab2");
}

TEST(CommandLine, SimulatedBoardFaults) {
    using app::CommandLine;
    const CommandLine line =
        CommandLine::Parse({"--sim-violations", "1,9", "--sim-violation-rate", "2", "--sim-shorts",
                            "FRAME=TRDY", "--sim-open", "REQ64", "-lab"});
    EXPECT_EQ(line.simViolations, "1,9");
    EXPECT_EQ(line.simViolationRate, "2");
    EXPECT_EQ(line.simShorts, "FRAME=TRDY");
    EXPECT_EQ(line.simOpen, "REQ64");
    EXPECT_EQ(line.instanceName, "lab"); // the options are no instance names
    EXPECT_EQ(CommandLine::Parse({"--sim-shorts"}).error, "--sim-shorts needs a value");
}

TEST(FrameGeometry, AtMost900By600Centred) {
    EXPECT_EQ(app::MainFrameRect({0, 0, 800, 600}), (app::Rect{0, 0, 800, 600}));
    // Centring: (1920 - 900) / 2 = 510 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(app::MainFrameRect({0, 0, 1920, 1080}), (app::Rect{510, 240, 900, 600}));
    // The screen's own origin is added to the centring: 1920 + (1024 - 900) / 2. The height of 500
    // is below the limit and is used whole.
    EXPECT_EQ(app::MainFrameRect({1920, 0, 1024, 500}), (app::Rect{1920 + 62, 0, 900, 500}));
}

// A saved window may be larger than 900 by 600; that limit shapes only the default. In the third
// row the right edge would lie at 2500, so x becomes 1920 - 1000 = 920, and y becomes 1080 - 700 =
// 380. In the fourth the size is cut to the screen first, which leaves 0, 0 as the only position.
TEST(FrameGeometry, TheSavedWindowComesBackInsideTheScreen) {
    const app::Rect screen{0, 0, 1920, 1080};
    const struct {
        std::optional<app::Rect> saved;
        app::Rect expected;
    } cases[] = {
        {std::nullopt, {510, 240, 900, 600}},                     // first start
        {app::Rect{100, 50, 1400, 900}, {100, 50, 1400, 900}},    // as it was
        {app::Rect{1500, 900, 1000, 700}, {920, 380, 1000, 700}}, // partly off: moved in
        {app::Rect{-3000, 10, 2500, 1500}, {0, 0, 1920, 1080}},   // a larger screen before: shrunk
        {app::Rect{100, 100, 40, 30}, {510, 240, 900, 600}},      // too small to be meant
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::StartMainFrameRect(screen, c.saved), c.expected);
    EXPECT_EQ(app::StartMainFrameRect({1920, 0, 1024, 500}, app::Rect{1920, 0, 1024, 500}),
              (app::Rect{1920, 0, 1024, 500}));
}

// Every rectangle inside the area.
void ExpectInside(const std::vector<app::Rect>& rects, const app::Rect& area) {
    for (const app::Rect& r : rects) {
        EXPECT_GE(r.x, area.x);
        EXPECT_GE(r.y, area.y);
        // x + width is the first column past the rectangle, so touching the area's edge is
        // allowed.
        EXPECT_LE(r.x + r.width, area.x + area.width);
        EXPECT_LE(r.y + r.height, area.y + area.height);
    }
}

TEST(FrameGeometry, CascadedWindowsKeepAUsableSizeInsideTheArea) {
    const app::Rect area{0, 0, 1200, 700};
    // Forty windows in steps of 24 would put the last one 936 down in an area 700 high, so the
    // offsets cannot simply go on growing.
    for (int count : {1, 2, 5, 40}) {
        SCOPED_TRACE(count);
        const std::vector<app::Rect> rects = app::CascadeRects(area, count, 24);
        ASSERT_EQ(static_cast<int>(rects.size()), count);
        ExpectInside(rects, area);
        for (const app::Rect& r : rects) {
            // Two thirds of the area: 800 of 1200 and 466 of 700, rounded down.
            EXPECT_GE(r.width, 800);
            EXPECT_GE(r.height, 466);
        }
    }
    // Each one a step below and right of the one before.
    const std::vector<app::Rect> three = app::CascadeRects(area, 3, 24);
    // All windows share one size, which leaves room for the last offset: two steps make 48, so
    // 1200 - 48 = 1152 and 700 - 48 = 652.
    EXPECT_EQ(three[0], (app::Rect{0, 0, 1152, 652}));
    EXPECT_EQ(three[2], (app::Rect{48, 48, 1152, 652}));
    EXPECT_TRUE(app::CascadeRects(area, 0, 24).empty());
}

TEST(FrameGeometry, TiledWindowsFillTheAreaWithoutOverlapOrOverflow) {
    // The origin is not 0, 0, and neither side divides evenly by 2, 3 or 5, so lost remainders
    // would show as gaps or as overflow.
    const app::Rect area{5, 7, 1001, 703};
    for (int count : {1, 2, 3, 5, 7, 12}) {
        SCOPED_TRACE(count);
        const std::vector<app::Rect> rects = app::TileRects(area, count);
        ASSERT_EQ(static_cast<int>(rects.size()), count);
        ExpectInside(rects, area);
        long covered = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            covered += static_cast<long>(rects[i].width) * rects[i].height;
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const app::Rect& a = rects[i];
                const app::Rect& b = rects[j];
                // Rectangles that only share an edge count as apart, since x + width is already
                // outside.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
        // Being inside the area, never overlapping and adding up to its full size together prove
        // that there is no gap.
        EXPECT_EQ(covered, static_cast<long>(area.width) * area.height);
    }
    // Two windows side by side.
    EXPECT_EQ(app::TileRects({0, 0, 1000, 600}, 2),
              (std::vector<app::Rect>{{0, 0, 500, 600}, {500, 0, 500, 600}}));
}

TEST(KeepAlive, FirstFiveTicksOnlyCountDown) {
    app::KeepAliveTicker ticker;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(ticker.Tick()) << i;
    // The sixth call is the first to say true and the seventh does so again: the countdown runs
    // once and is not restarted.
    EXPECT_TRUE(ticker.Tick());
    EXPECT_TRUE(ticker.Tick());
}

} // namespace
