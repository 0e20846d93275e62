// Anomaly detection: the checklists and their disable mask, the tick rule, the anomaly file, and runs
// against the simulated board's checker with planted violations, clean traffic and demo mode.

#include "ChecksFixture.h"

#include "checks/AnomalyDetectionRun.h"
#include "checks/CAnomalyDetectionDoc.h"
#include "sim/SimFaultOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using checks::AnomalyChecklist;
using checks::CAnomalyDetectionDoc;
using checks::ChecklistMask;

// Every entry enabled but those of the checks named.
std::vector<bool> AllBut(const AnomalyChecklist& list, std::set<int> disabled) {
    std::vector<bool> enabled(static_cast<std::size_t>(list.Size()), true);
    for (int i = 0; i < list.Size(); ++i)
        if (disabled.count(list.CheckOfEntry(i)))
            enabled[static_cast<std::size_t>(i)] = false;
    return enabled;
}

// Only the entries of the checks named.
std::vector<bool> Only(const AnomalyChecklist& list, std::set<int> checks) {
    std::vector<bool> enabled(static_cast<std::size_t>(list.Size()), false);
    for (int i = 0; i < list.Size(); ++i)
        if (checks.count(list.CheckOfEntry(i)))
            enabled[static_cast<std::size_t>(i)] = true;
    return enabled;
}

TEST(AnomalyChecklistTest, ListsByBoard) {
    const AnomalyChecklist& pci = AnomalyChecklist::For({analyzer::kOsprey, false, 0, 0});
    EXPECT_EQ(pci.Size(), 124);
    EXPECT_EQ(pci.CheckCount(), 114);
    EXPECT_EQ(pci.CheckText(113), "113 - Target Disconnect");
    const AnomalyChecklist& vme = AnomalyChecklist::For({analyzer::kHarrier, false, 2, 0});
    EXPECT_EQ(vme.Size(), 73);
    EXPECT_EQ(vme.CheckCount(), 67);
    EXPECT_EQ(vme.CheckText(3), "3 - BLT cycle crossing 256 byte boundary (2.12a)");
    EXPECT_EQ(vme.CheckText(68), "");
    EXPECT_EQ(vme.CheckText(0), "");
    // Every check's text begins with its number.
    for (const AnomalyChecklist* list : {&pci, &vme})
        for (int n = 1; n <= list->CheckCount(); ++n)
            EXPECT_EQ(list->CheckText(n).rfind(std::to_string(n) + " - ", 0), 0u) << list->CheckText(n);
}

TEST(AnomalyChecklistTest, DisableMask) {
    const AnomalyChecklist& pci = AnomalyChecklist::Pci();
    struct Case {
        std::set<int> disabled;
        std::map<int, std::uint8_t> bytes; // the non-zero bytes
    };
    const Case cases[] = {
        {{}, {}},
        {{9}, {{1, 0x01}}},
        {{113}, {{14, 0x01}}},
        {{1, 8, 114}, {{0, 0x81}, {14, 0x02}}},
    };
    for (const Case& c : cases) {
        ChecklistMask expected{};
        for (auto [at, value] : c.bytes)
            expected[static_cast<std::size_t>(at)] = value;
        EXPECT_EQ(pci.DisableMask(AllBut(pci, c.disabled)), expected) << c.disabled.size();
    }
    // Nothing enabled: bits 0..113 set, 114..127 never.
    const ChecklistMask none = pci.DisableMask(std::vector<bool>(124, false));
    EXPECT_EQ(none[13], 0xFF);
    EXPECT_EQ(none[14], 0x03);
    EXPECT_EQ(none[15], 0x00);
    // The VME list's 67 checks end in byte 8.
    const ChecklistMask vme = AnomalyChecklist::Vme().DisableMask(std::vector<bool>(73, false));
    EXPECT_EQ(vme[8], 0x07);
    EXPECT_EQ(vme[9], 0x00);
}

TEST(AnomalyChecklistTest, AHeadingPassesItsTickToEverythingBelowIt) {
    CAnomalyDetectionDoc doc(AnomalyChecklist::Pci());
    // Unticking "Master" unticks checks 1..22 and nothing else.
    std::vector<bool> boxes = doc.Enabled();
    boxes[1] = false;
    EXPECT_TRUE(doc.ReadBackBoxes(boxes));
    const ChecklistMask mask = doc.DisableMask();
    EXPECT_EQ(mask[0], 0xFF);
    EXPECT_EQ(mask[1], 0xFF);
    EXPECT_EQ(mask[2], 0x3F);
    EXPECT_EQ(std::count(mask.begin() + 3, mask.end(), 0), 13);
    EXPECT_TRUE(doc.Enabled()[0]);
    // Unticking the whole category takes the groups and their checks with it.
    boxes = doc.Enabled();
    boxes[53] = false;
    doc.ReadBackBoxes(boxes);
    for (int i = 53; i <= 118; ++i)
        EXPECT_FALSE(doc.Enabled()[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(doc.Enabled()[119]);
    // Unticking every check of "Target" one by one leaves its heading ticked; ticking it again ticks all.
    boxes = doc.Enabled();
    for (int i = 25; i <= 36; ++i)
        boxes[static_cast<std::size_t>(i)] = false;
    doc.ReadBackBoxes(boxes);
    EXPECT_TRUE(doc.Enabled()[24]);
    boxes = doc.Enabled();
    boxes[24] = false;
    doc.ReadBackBoxes(boxes);
    boxes = doc.Enabled();
    boxes[24] = true;
    doc.ReadBackBoxes(boxes);
    for (int i = 24; i <= 36; ++i)
        EXPECT_TRUE(doc.Enabled()[static_cast<std::size_t>(i)]) << i;
}

class AnomalyFileTest : public checkstest::ChecksFixture {};

TEST_F(AnomalyFileTest, SavesTheEnabledEntriesAndLoadsThemBackByText) {
    CAnomalyDetectionDoc doc(AnomalyChecklist::Pci());
    std::vector<bool> boxes(124, false);
    boxes[119] = true; // "Warnings": its entries follow
    doc.ReadBackBoxes(std::vector<bool>(124, false));
    doc.ReadBackBoxes(boxes);
    const auto file = folder / "warnings.adt";
    ASSERT_TRUE(doc.Write(file.string(), messages));
    EXPECT_EQ(Contents(file), "\"FileType\",\"Compliance File\"\r\n\"Version\",\"1.0\"\r\n"
                              "\"Test\",\"Warnings\"\r\n\"Test\",\"Protocol\"\r\n"
                              "\"Test\",\"112 - Target Retry\"\r\n\"Test\",\"113 - Target Disconnect\"\r\n"
                              "\"Test\",\"114 - Target Abort\"\r\n");
    EXPECT_FALSE(doc.IsModified());

    auto read = CAnomalyDetectionDoc::Read(file.string(), AnomalyChecklist::Pci(), messages);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Enabled(), doc.Enabled());
    EXPECT_FALSE(read->IsModified());
    EXPECT_TRUE(messages.Messages().empty());

    // An entry named by the third field when the second is empty; unknown texts are skipped.
    CAnomalyDetectionDoc other(AnomalyChecklist::Pci());
    ASSERT_TRUE(other.LoadBytes("FileType,Compliance File\r\nVersion,1.0\r\nTest,,Master\r\n"
                                "Test,No such check\r\nTest\r\n",
                                messages));
    EXPECT_EQ(std::count(other.Enabled().begin(), other.Enabled().end(), true), 1);
    EXPECT_TRUE(other.Enabled()[1]);
}

TEST_F(AnomalyFileTest, AWrongTypeOrVersionLeavesTheChecklist) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"FileType,Backplane Test File\r\nVersion,1.0\r\nTest,Master\r\n",
         "Invalid anomaly file type of 'Backplane Test File'."},
        {"FileType,Compliance File\r\nVersion,2.0\r\nTest,Master\r\n",
         "Invalid anomaly file version of '2.0'."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CAnomalyDetectionDoc doc(AnomalyChecklist::Pci());
        const auto file = folder / "bad.adt";
        WriteFile(file, c.text);
        EXPECT_FALSE(doc.Load(file.string(), messages));
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc.Enabled(), std::vector<bool>(124, true));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(CAnomalyDetectionDoc::Read(file.string(), AnomalyChecklist::Pci(), messages), nullptr);
    }
}

class AnomalyRunTest : public checkstest::ChecksFixture {
protected:
    // Ticks the run once a results period of the fake clock, for `seconds`; the checks found.
    std::vector<int> RunFor(checks::AnomalyDetectionRun& run, int seconds) {
        std::vector<int> found;
        for (int s = 0; s < seconds; ++s) {
            fakeClock.AdvanceMs(checks::AnomalyDetectionRun::kResultsPeriodMs);
            // The board hands out one violation a read: read until it has none waiting.
            while (const int check = run.Tick())
                found.push_back(check);
        }
        return found;
    }
};

TEST_F(AnomalyRunTest, APlantedViolationIsFoundOnlyWhileItsCheckIsEnabled) {
    Connect();
    std::string error;
    ASSERT_TRUE(detection->PlantViolations({1, 9}, 4, error)) << error;
    CAnomalyDetectionDoc doc(AnomalyChecklist::Pci());
    doc.SetAll(false);
    doc.ReadBackBoxes(Only(doc.List(), {9}));
    checks::AnomalyDetectionRun run(*link, messages, doc);
    run.Start();
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(detection->Running());
    const std::vector<int> found = RunFor(run, 5);
    run.Stop();
    EXPECT_FALSE(detection->Running());

    EXPECT_GT(detection->Planted(1), 0);
    EXPECT_GT(detection->Planted(9), 0);
    // Check 9 was broken in every second, and waits once however often it was broken since the last look.
    EXPECT_EQ(found, std::vector<int>(5, 9));
    EXPECT_EQ(doc.Violations().size(), found.size());
    EXPECT_TRUE(messages.Messages().empty());
    // The board heard the mask and the start and stop functions.
    const auto functions = board->Functions();
    EXPECT_NE(std::find(functions.begin(), functions.end(), analyzer::BoardFunction::StartAnomalyDetection),
              functions.end());
    EXPECT_NE(std::find(functions.begin(), functions.end(), analyzer::BoardFunction::StopAnomalyDetection),
              functions.end());
}

TEST_F(AnomalyRunTest, EveryPlantableCheckIsFoundAloneInTraffic) {
    struct Case {
        const char* model;
        std::vector<int> checks;
    };
    // Target retries and disconnects occur in the traffic itself; a target abort does not.
    const Case cases[] = {
        {"Osprey", {1, 3, 6, 7, 9, 10, 11, 12, 13, 16, 17, 19, 25, 26, 32, 35, 36, 37, 39, 40, 114}},
        {"Harrier", {2, 11, 14, 18, 19, 34}}};
    for (const Case& c : cases) {
        Connect(c.model);
        const AnomalyChecklist& list =
            c.model == std::string("Harrier") ? AnomalyChecklist::Vme() : AnomalyChecklist::Pci();
        for (int check : c.checks) {
            std::string error;
            ASSERT_TRUE(detection->PlantViolations({check}, 5, error)) << error;
            CAnomalyDetectionDoc doc(list);
            // Every check enabled but the warnings the traffic gives by itself.
            doc.ReadBackBoxes(AllBut(list, {112, 113}));
            checks::AnomalyDetectionRun run(*link, messages, doc);
            run.Start();
            const std::vector<int> found = RunFor(run, 3);
            run.Stop();
            EXPECT_GT(detection->Planted(check), 0) << c.model << " " << check;
            EXPECT_EQ(found, std::vector<int>(3, check)) << c.model << " " << check;

            // With its own check disabled the planted cycle breaks nothing else.
            doc.ReadBackBoxes(AllBut(list, {112, 113, check}));
            run.Start();
            EXPECT_TRUE(RunFor(run, 2).empty()) << c.model << " " << check;
            run.Stop();
        }
        link->Close();
        MakeLink(realClock, waiter);
    }
}

TEST_F(AnomalyRunTest, CleanTrafficBreaksNoRuleAndWarnsOfItsOwnRetries) {
    // Steady traffic, and varied traffic with its slow masters and slaves and other masters. A PCI board
    // sees the grant of one slot only, so the other masters' transactions show as FRAME before GNT.
    struct Case {
        const char* model;
        int variation;
        std::set<int> unwatched;
        std::set<int> warnings; // what the traffic gives by itself: PCI target retries and disconnects
        bool wide = false;      // 64-bit memory transfers with PAR64
    };
    const Case cases[] = {
        {"Osprey", 0, {}, {112, 113}},     {"Osprey", 0, {}, {112, 113}, true},
        {"Osprey", 100, {12}, {112, 113}}, {"Harrier", 0, {}, {}},
        {"Harrier", 100, {}, {}},
    };
    for (const Case& c : cases) {
        Connect(c.model);
        board->Bus().SetVariation(c.variation);
        if (c.wide) {
            sim::TrafficOptions options = board->BusSetting().Traffic();
            options.wide = true;
            board->Bus().Configure(options);
            board->Bus().RestartTraffic();
        }
        const AnomalyChecklist& list =
            c.model == std::string("Harrier") ? AnomalyChecklist::Vme() : AnomalyChecklist::Pci();
        CAnomalyDetectionDoc doc(list);
        doc.ReadBackBoxes(AllBut(list, c.unwatched));
        checks::AnomalyDetectionRun run(*link, messages, doc);
        run.Start();
        const std::vector<int> found = RunFor(run, 6);
        run.Stop();
        // Six seconds of traffic: no violation, only the warnings it has.
        EXPECT_EQ(std::set<int>(found.begin(), found.end()), c.warnings) << c.model << " " << c.variation;

        // With the warnings disabled a clean bus reports nothing at all.
        std::set<int> quiet = c.unwatched;
        if (!c.warnings.empty())
            quiet.insert({112, 113, 114});
        doc.ReadBackBoxes(AllBut(list, quiet));
        run.Start();
        EXPECT_TRUE(RunFor(run, 6).empty()) << c.model << " " << c.variation;
        run.Stop();
        EXPECT_TRUE(doc.Violations().empty()) << c.model << " " << c.variation;
        link->Close();
        MakeLink(realClock, waiter);
    }
}

TEST_F(AnomalyRunTest, ABoardPlantsOnlyWhatItsBusCanShow) {
    Connect();
    std::string error;
    EXPECT_FALSE(detection->PlantViolations({1, 70}, 1, error));
    EXPECT_NE(error.find("check 70"), std::string::npos) << error;
    Connect("Kite");
    EXPECT_FALSE(detection->PlantViolations({1}, 1, error));

    // The command-line options: numbers, a rate, and the rate only with violations.
    struct Case {
        sim::SimFaultOptions options;
        const char* says; // empty: accepted
    };
    const Case cases[] = {
        {{"1,9", "2.5", "", ""}, ""},
        {{"1,x", "", "", ""}, "not \"x\""},
        {{"1", "0", "", ""}, "--violation-rate"},
        {{"", "3", "", ""}, "needs --violations"},
        {{"0", "", "", ""}, "not \"0\""},
    };
    Connect();
    const auto noSignals = [](const std::string&) { return -1; };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(sim::ApplyFaultOptions(*board, c.options, noSignals, error), !*c.says)
            << c.options.violations;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(AnomalyRunTest, AResultIsTheTextOfTheCheckOfTheBoardsList) {
    // A board that answers a fixed result byte: 3 on a VME board is the BLT check.
    ConnectPacket(sim::SimBoardConfig::ForModel("Harrier"), &fakeClock);
    board->Memory().Set(checks::AnomalyDetectionRun::kResultAddress, 3);
    CAnomalyDetectionDoc doc(AnomalyChecklist::For(Board(analyzer::kHarrier, 2)));
    std::vector<std::string> shown;
    struct Recorder : CAnomalyDetectionDoc::ViewType {
        std::vector<std::string>& shown;
        const CAnomalyDetectionDoc& doc;
        Recorder(std::vector<std::string>& s, const CAnomalyDetectionDoc& d) : shown(s), doc(d) {}
        void OnUpdate(platform::View*, checks::AnomalyHint hint, const checks::AnomalyChange& c) override {
            if (hint == checks::AnomalyHint::ViolationAdded)
                shown.push_back(doc.List().CheckText(c.check));
        }
    } recorder(shown, doc);
    doc.AddView(recorder);
    checks::AnomalyDetectionRun run(*link, messages, doc);
    run.Start();
    EXPECT_EQ(run.Tick(), 3);
    EXPECT_EQ(shown, std::vector<std::string>{"3 - BLT cycle crossing 256 byte boundary (2.12a)"});
    // A number beyond the list names nothing and is not kept.
    board->Memory().Set(checks::AnomalyDetectionRun::kResultAddress, 200);
    EXPECT_EQ(run.Tick(), 0);
    EXPECT_EQ(doc.Violations(), std::vector<std::uint32_t>{3});
    run.Stop();
}

TEST_F(AnomalyRunTest, DemoModeMakesUpAViolationOnAboutHalfTheTicks) {
    link->EnterDemoMode();
    messages.Clear();
    CAnomalyDetectionDoc doc(AnomalyChecklist::Pci());
    // r = 32767 gives v = 50, check 25; r = 16383 gives v = 24, nothing; r = 17039 gives v = 26, check 1.
    std::vector<int> draws = {32767, 16383, 17039};
    std::size_t next = 0;
    checks::AnomalyDetectionRun run(*link, messages, doc, [&] { return draws[next++ % draws.size()]; });
    run.Start();
    EXPECT_EQ(run.Tick(), 25);
    EXPECT_EQ(run.Tick(), 0);
    EXPECT_EQ(run.Tick(), 1);
    run.Stop();
    EXPECT_EQ(doc.Violations(), (std::vector<std::uint32_t>{25, 1}));
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
