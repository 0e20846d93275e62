// The backplane test: the boards' signal lists, the drive block and the sense evaluation, the test
// sequence against the simulated backplane with its shorts, open lines and marginal shorts, the
// backplane test file, the wiring options and demo mode.

#include "ChecksFixture.h"

#include "checks/BackplaneTestRun.h"
#include "checks/CBackplaneTestDoc.h"
#include "sim/SimFaultOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using checks::BackplaneBlock;
using checks::BackplaneSignalList;
using checks::BackplaneTestRun;
using checks::CBackplaneTestDoc;
using Lines = std::vector<std::string>;

// Only the named signals ticked.
std::vector<bool> Only(const BackplaneSignalList& list, const std::vector<std::string>& names) {
    std::vector<bool> ticks(static_cast<std::size_t>(list.Size()), false);
    for (const std::string& name : names)
        ticks[static_cast<std::size_t>(list.Find(name))] = true;
    return ticks;
}

TEST(BackplaneListTest, ListsByBoard) {
    struct Case {
        int model;
        int busMode;
        int entries;
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {analyzer::kKite, 2, 95, {"P2 Signals"}},
        {analyzer::kShrike, 2, 96, {"P2 Signals"}},
        {analyzer::kHarrier,
         2,
         106,
         {"Address and Data", "Control", "Arbitration", "Error Reporting", "Interrupts", "Other"}},
        {analyzer::kOsprey,
         0,
         98,
         {"Address and Data", "Control", "Arbitration", "Error Reporting", "Interrupts", "Other"}},
        {analyzer::kSkua, 9, 60, {"Address and Data", "Control", "Arbitration", "Interrupts", "Other"}},
    };
    for (const Case& c : cases) {
        const BackplaneSignalList& list = BackplaneSignalList::For({c.model, false, c.busMode, 0});
        EXPECT_EQ(list.Size(), c.entries) << c.model;
        std::vector<std::string> headings;
        for (const checks::BackplaneEntry& e : list.Entries())
            if (e.level == 0)
                headings.push_back(e.name);
        EXPECT_EQ(headings, c.headings) << c.model;
        EXPECT_EQ(list.Entries()[0].level, 0);
    }
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    EXPECT_EQ(pci.Find("FRAME"), 76);
    EXPECT_EQ(pci.Entries()[76].testBit, 72);
    EXPECT_EQ(pci.FindLoosely("ad0"), 1);
    EXPECT_EQ(pci.FindLoosely("CB/E7"), pci.Find("CB/E[7]"));
    EXPECT_EQ(pci.FindLoosely("Address and Data"), -1); // a heading is no signal
}

TEST(BackplaneListTest, DriveAndSense) {
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    // FRAME is test bit 72: the second byte of pair 9.
    BackplaneBlock drive{};
    drive[19] = 0x01;
    EXPECT_EQ(BackplaneSignalList::DriveBlock(72), drive);
    EXPECT_EQ(BackplaneSignalList::DriveBlock(-1), BackplaneBlock{});
    EXPECT_EQ(BackplaneSignalList::DriveBlock(112), BackplaneBlock{});

    struct Case {
        std::map<int, std::uint8_t> sense;
        Lines lines;
    };
    const Case cases[] = {
        {{{18, 0x01}}, {"    Ok"}},
        {{{18, 0x03}}, {"    TRDY SHORTED"}},
        {{}, {"    Cannot drive signal"}},
        {{{18, 0x02}}, {"    Cannot drive signal"}},
        // Bit 92 has no PCI signal; lines come in bit order.
        {{{18, 0x01}, {22, 0x10}, {0, 0x01}}, {"    AD[0] SHORTED", "    Bit 92 SHORTED"}},
        // The drive byte of a pair is not a sensed line.
        {{{18, 0x01}, {19, 0xFF}}, {"    Ok"}},
    };
    for (const Case& c : cases) {
        BackplaneBlock sense{};
        for (auto [at, value] : c.sense)
            sense[static_cast<std::size_t>(at)] = value;
        EXPECT_EQ(pci.Evaluate(72, sense), c.lines);
    }
}

TEST(BackplaneListTest, NextSignalSkipsHeadingsAndUntickedSignals) {
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    std::vector<bool> ticks(98, false);
    ticks[0] = ticks[75] = true; // headings alone are nothing to test
    EXPECT_EQ(pci.NextSignal(ticks, -1), -1);
    ticks[3] = ticks[80] = true;
    EXPECT_EQ(pci.NextSignal(ticks, -1), 3);
    EXPECT_EQ(pci.NextSignal(ticks, 3), 80);
    EXPECT_EQ(pci.NextSignal(ticks, 80), -1);
}

TEST(BackplaneWiringTest, NamesFromTheBoardsList) {
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    const auto bitOf = [&pci](const std::string& name) { return pci.TestBitOf(name); };
    std::vector<sim::SimBackplane::Short> shorts;
    std::vector<int> open;
    std::string error;
    ASSERT_TRUE(sim::ParseBackplaneShorts("FRAME=TRDY,AD0=AD[1]@high", bitOf, shorts, error)) << error;
    ASSERT_EQ(shorts.size(), 2u);
    EXPECT_EQ(shorts[0].first, 72);
    EXPECT_EQ(shorts[0].second, 73);
    EXPECT_FALSE(shorts[0].marginal);
    EXPECT_TRUE(shorts[1].marginal);
    EXPECT_EQ(shorts[1].threshold, 1);
    ASSERT_TRUE(sim::ParseBackplaneOpen("REQ64", bitOf, open, error));
    EXPECT_EQ(open, std::vector<int>{84});

    struct Bad {
        const char* shorts;
        const char* says;
    };
    const Bad bad[] = {
        {"FRAME=TRDX", "no signal \"TRDX\""},
        {"FRAME", "A=B"},
        {"FRAME=TRDY@loud", "not normal, high or low"},
        {"AM0=AD1", "no signal \"AM0\""}, // a VME name on a PCI board
    };
    for (const Bad& b : bad) {
        shorts.clear();
        EXPECT_FALSE(sim::ParseBackplaneShorts(b.shorts, bitOf, shorts, error)) << b.shorts;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    EXPECT_FALSE(sim::ParseBackplaneOpen("REQ65", bitOf, open, error));
}

class BackplaneRunTest : public checkstest::ChecksFixture {
protected:
    // Runs the test as the window's timer would, moving the fake clock by each wait asked for.
    void RunToEnd(BackplaneTestRun& run, int* ticks = nullptr, int* atOnce = nullptr) {
        for (int guard = 0; guard < 10000 && run.Running(); ++guard) {
            fakeClock.AdvanceMs(BackplaneTestRun::kResultsPeriodMs);
            const int next = run.Tick();
            if (ticks)
                ++*ticks;
            if (atOnce && next == 0)
                ++*atOnce;
        }
    }
    // Wires the board as the command-line options do.
    void SetWiring(const BackplaneSignalList& list, const std::string& shorts, const std::string& open) {
        const auto bitOf = [&list](const std::string& name) { return list.TestBitOf(name); };
        std::string error;
        ASSERT_TRUE(sim::ApplyFaultOptions(*board, {"", "", shorts, open}, bitOf, error)) << error;
    }
};

TEST_F(BackplaneRunTest, AllSignalsOfABoardWithTwoShortsAndAnOpenLine) {
    Connect();
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    SetWiring(pci, "FRAME=TRDY,AD0=AD1", "REQ64");
    CBackplaneTestDoc doc(pci);
    BackplaneTestRun run(*link, messages, doc);
    ASSERT_TRUE(run.Start());
    RunToEnd(run);
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();

    std::map<std::string, Lines> results;
    std::string current;
    for (const std::string& line : doc.ResultLines()) {
        if (line.rfind("    ", 0) == 0)
            results[current].push_back(line);
        else
            current = line;
    }
    EXPECT_EQ(results.size(), 92u); // every signal of the list
    const std::map<std::string, Lines> faults = {{"FRAME", {"    TRDY SHORTED"}},
                                                 {"TRDY", {"    FRAME SHORTED"}},
                                                 {"AD[0]", {"    AD[1] SHORTED"}},
                                                 {"AD[1]", {"    AD[0] SHORTED"}},
                                                 {"REQ64", {"    Cannot drive signal"}}};
    for (const auto& [signal, lines] : results) {
        const auto fault = faults.find(signal);
        EXPECT_EQ(lines, fault == faults.end() ? Lines{"    Ok"} : fault->second) << signal;
    }
    EXPECT_EQ(backplane->Tests(), 92);
}

TEST_F(BackplaneRunTest, TheSensitivityDecidesWhatAMarginalShortShows) {
    Connect();
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    struct Case {
        const char* threshold;
        checks::BackplaneSensitivity sensitivity;
        Lines lines;
    };
    using S = checks::BackplaneSensitivity;
    const Lines shorted = {"FRAME", "    TRDY SHORTED"}, ok = {"FRAME", "    Ok"};
    const Case cases[] = {
        {"high", S::High, shorted},   {"high", S::Normal, ok},        {"high", S::Low, ok},
        {"normal", S::High, shorted}, {"normal", S::Normal, shorted}, {"normal", S::Low, ok},
        {"low", S::Low, shorted},
    };
    for (const Case& c : cases) {
        SetWiring(pci, std::string("FRAME=TRDY@") + c.threshold, "");
        CBackplaneTestDoc doc(pci);
        doc.SetAll(false);
        doc.ReadBackBoxes(Only(pci, {"FRAME"}));
        BackplaneTestRun run(*link, messages, doc);
        run.SetSensitivity(c.sensitivity);
        ASSERT_TRUE(run.Start());
        RunToEnd(run);
        EXPECT_EQ(doc.ResultLines(), c.lines) << c.threshold << " " << static_cast<int>(c.sensitivity);
    }
}

TEST_F(BackplaneRunTest, EachSignalIsPolledAtOnceAndAgainEveryPeriodUntilDone) {
    Connect();
    const BackplaneSignalList& pci = BackplaneSignalList::Pci();
    CBackplaneTestDoc doc(pci);
    doc.SetAll(false);
    doc.ReadBackBoxes(Only(pci, {"FRAME", "TRDY", "IRDY"}));
    BackplaneTestRun run(*link, messages, doc);

    // A board slower than the period: the poll at once finds it busy, the next tick done.
    backplane->SetSignalTimeMs(150);
    ASSERT_TRUE(run.Start());
    int ticks = 0, atOnce = 0;
    RunToEnd(run, &ticks, &atOnce);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(atOnce, 0);
    EXPECT_EQ(doc.ResultLines(), (Lines{"FRAME", "    Ok", "TRDY", "    Ok", "IRDY", "    Ok"}));

    // A board done before the host looks: every signal after the first goes on at once.
    backplane->SetSignalTimeMs(0);
    ASSERT_TRUE(run.Start());
    ticks = atOnce = 0;
    RunToEnd(run, &ticks, &atOnce);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(atOnce, 2);
    EXPECT_EQ(doc.ResultLines().size(), 6u);
}

TEST_F(BackplaneRunTest, NothingTickedSendsNothing) {
    Connect();
    CBackplaneTestDoc doc(BackplaneSignalList::Pci());
    std::vector<bool> headingsOnly(98, false);
    headingsOnly[0] = headingsOnly[75] = true;
    doc.ReadBackBoxes(std::vector<bool>(98, false));
    doc.ReadBackBoxes(headingsOnly);
    // A heading ticked now ticks its signals: untick them again, leaving the headings alone.
    std::vector<bool> boxes = doc.Enabled();
    for (std::size_t i = 1; i < boxes.size(); ++i)
        if (i != 75)
            boxes[i] = false;
    doc.ReadBackBoxes(boxes);
    BackplaneTestRun run(*link, messages, doc);
    board->ClearReceivedBytes();
    EXPECT_FALSE(run.Start());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"One or more signals must be selected to test."});
    EXPECT_TRUE(board->ReceivedBytes().empty());
    EXPECT_FALSE(run.Running());
}

TEST_F(BackplaneRunTest, DemoModeCannotDriveAnySignal) {
    link->EnterDemoMode();
    messages.Clear();
    const BackplaneSignalList& vme = BackplaneSignalList::For(Board(analyzer::kHarrier, 2));
    CBackplaneTestDoc doc(vme);
    doc.SetAll(false);
    doc.ReadBackBoxes(Only(vme, {"AD[5]", "DTACK"}));
    BackplaneTestRun run(*link, messages, doc);
    ASSERT_TRUE(run.Start());
    RunToEnd(run);
    EXPECT_EQ(doc.ResultLines(),
              (Lines{"AD[5]", "    Cannot drive signal", "DTACK", "    Cannot drive signal"}));
    EXPECT_TRUE(messages.Messages().empty());
}

class BackplaneFileTest : public checkstest::ChecksFixture {};

TEST_F(BackplaneFileTest, AFileSavedOnAVmeBoardTicksTheSameEntriesWithItsResults) {
    const BackplaneSignalList& vme = BackplaneSignalList::For(Board(analyzer::kHarrier, 2));
    CBackplaneTestDoc doc(vme);
    doc.SetAll(false);
    doc.ReadBackBoxes(Only(vme, {"AM[3]", "DTACK", "ACFAIL"}));
    doc.AddResult("DTACK");
    doc.AddResult("    Cannot drive signal");
    const auto file = folder / "vme.bpt";
    ASSERT_TRUE(doc.Write(file.string(), messages));
    EXPECT_EQ(Contents(file), "\"FileType\",\"Backplane Test File\"\r\n\"Version\",\"1.0\"\r\n"
                              "\"Test\",\"AM[3]\"\r\n\"Test\",\"DTACK\"\r\n"
                              "\"Test\",\"ACFAIL\"\r\n\r\nResults\r\n\"DTACK\"\r\n"
                              "\"    Cannot drive signal\"\r\n");

    auto read = CBackplaneTestDoc::Read(file.string(), vme, messages);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Enabled(), doc.Enabled());
    EXPECT_EQ(read->ResultLines(), doc.ResultLines());
    EXPECT_TRUE(messages.Messages().empty());

    // Without results the file ends after the last "Test" record.
    CBackplaneTestDoc plain(vme);
    ASSERT_TRUE(plain.Write(file.string(), messages));
    EXPECT_EQ(Contents(file).find("Results"), std::string::npos);
}

TEST_F(BackplaneFileTest, AWrongTypeOrVersionLeavesTheDocument) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"FileType,Compliance File\r\nVersion,1.0\r\nTest,FRAME\r\n",
         "Invalid backplane file type of 'Compliance File'."},
        {"FileType,Backplane Test File\r\nVersion,0.9\r\nTest,FRAME\r\n",
         "Invalid backplane file version of '0.9'."},
        {"Test,FRAME\r\n", "Invalid backplane file type of ''."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CBackplaneTestDoc doc(BackplaneSignalList::Pci());
        doc.AddResult("kept");
        EXPECT_FALSE(doc.LoadBytes(c.text, messages));
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc.Enabled(), std::vector<bool>(98, true));
        EXPECT_EQ(doc.ResultLines(), Lines{"kept"});
    }
}

} // namespace
