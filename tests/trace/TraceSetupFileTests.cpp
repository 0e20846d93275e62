/*
 * Checks that trace setups are written to and read from their quoted, comma-separated text files.
 * Each test works in a temporary folder of its own and starts from a reset setup or an edited one.
 * Loading resets the setup, takes the records it knows and then judges the file type and version,
 * so a refused header can still leave a changed setup behind. A file that cannot be opened leaves
 * the setup as it was. The case table feeds blocks straight to ReadSetup, without a file or header
 * records.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "signals/SignalCatalogs.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace trace;
namespace fs = std::filesystem;

class TraceSetupFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel from sharing a folder,
        // and TearDown from deleting another test's files.
        folder =
            fs::temp_directory_path() / ("tsp-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        catalogs.BuildCatalogs(board);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Relies on the catalogs that SetUp has built.
    TraceSetup Fresh() {
        TraceSetup s;
        s.Reset(catalogs, board);
        return s;
    }

    // Moves the name, description, clocks and several level fields away from their reset values,
    // so that a field lost in saving or left over before loading shows up. The description holds a
    // comma, which must not split the quoted field.
    TraceSetup Edited() {
        TraceSetup s = Fresh();
        s.SetName("Mem write 1000");
        s.SetDescription("triggers, on a write");
        s.SetClock(12);
        s.SetTriggerPosition(2);
        s.SetPowerZoomClock(5);
        s.Level(0).ifCondition = ParseExpression("E1.~E2");
        s.Level(0).occurs = 300;
        s.Level(0).thenGoto = 1;
        s.Level(0).thenTrigger = 0;
        s.Level(0).elseGoto = 3;
        s.Level(0).elseTrigger = 1;
        s.Level(1).ifCondition = ParseExpression("(E3+E4)xE8");
        s.Level(1).storeCondition = EventExpression::All();
        // The last level that the file stores, with the largest 16-bit count.
        s.Level(7).occurs = 65535;
        signals::SignalDef& first = s.Events()[0];
        // Mask bits 0 and 7 are the first and last of the eight events; those between stay clear,
        // so a shifted or smeared mask is noticed.
        first.SetDataBit(0, true);
        first.SetMaskBit(0, true);
        first.SetMaskBit(7, true);
        return s;
    }

    // Binary mode keeps the CR LF line ends, which the tests compare exactly.
    std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Replaces any earlier content. The stream closes on return, so the text is complete on disk
    // before a test loads it.
    void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // The file's text up to, not including, the line that starts with `keyword`.
    std::string Before(const std::string& text, const std::string& keyword) {
        // Without the keyword the whole text comes back.
        const std::size_t at = text.find(keyword);
        return at == std::string::npos ? text : text.substr(0, at);
    }

    analyzer::BoardCapabilities board{analyzer::kOsprey, false, analyzer::kPci, 0};
    signals::SignalCatalogs catalogs;
    platform::RecordingMessageSink messages;
    fs::path folder;
};

TEST_F(TraceSetupFileTest, WritesTheBlockInItsOrder) {
    const fs::path path = folder / "reset.tsp";
    ASSERT_TRUE(TraceSetupFile::SaveSetupFile(Fresh(), path, messages));
    const std::string text = Text(path);
    const std::string head = "\"FileType\",\"Trace Setup File\"\r\n"
                             "\"Version\",\"1.0\"\r\n"
                             "\"Name\",\"\"\r\n"
                             "\"Description\",\"\"\r\n"
                             "\"Clock\",\"Sync\"\r\n"
                             "\"Trigger\",\"50%\"\r\n"
                             "\"PowerZoomClock\",\"3.75 ns\"\r\n"
                             "\r\n"
                             "\"Events\"\r\n"
                             "\"Signal\",\"Name\",";
    // Only the start, the first control lines and the end are compared exactly. The signal rows
    // between them depend on the catalogs, so they are only searched for their Data and Mask
    // lines.
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = "\r\n\"TraceControl\"\r\n"
                             "\"Control\",\"Level\",\"If\",\"Occurs\",\"Then\",\"Else\",\"Store\"\r\n"
                             "\"Control\",1,\"All\",1,\"Goto L1, Trigger\",\"Goto L1\",\"All\"\r\n"
                             "\"Control\",2,\"None\",1,\"Goto L1\",\"Goto L1\",\"None\"\r\n";
    EXPECT_NE(text.find(tail), std::string::npos);
    const std::string end =
        "\"Control\",8,\"None\",1,\"Goto L1\",\"Goto L1\",\"None\"\r\n\"End of Setup Data\"\r\n";
    // Sizes are unsigned: with a shorter text the subtraction below would wrap and substr would
    // throw.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The event signals carry their Data and Mask lines.
    EXPECT_NE(text.find("\r\n\"Data\","), std::string::npos);
    EXPECT_NE(text.find("\r\n\"Mask\","), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TraceSetupFileTest, ASavedSetupReadsBackTheSame) {
    const fs::path path = folder / "edited.tsp";
    const TraceSetup original = Edited();
    ASSERT_TRUE(TraceSetupFile::SaveSetupFile(original, path, messages));

    TraceSetup read = Fresh();
    // The edited setup leaves this level at its reset value, so a surviving 42 would break the
    // comparisons below.
    read.Level(5).occurs = 42; // reading resets first
    ASSERT_TRUE(TraceSetupFile::LoadSetupFile(read, path, catalogs, messages));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(read.Name(), "Mem write 1000");
    EXPECT_EQ(read.Description(), "triggers, on a write");
    EXPECT_EQ(read.Clock(), 12);
    EXPECT_EQ(read.TriggerPosition(), 2);
    EXPECT_EQ(read.PowerZoomClock(), 5);
    // Comparing field by field first tells which level differs; the whole-setup comparison
    // afterwards also fails for differences outside these fields.
    for (int i = 0; i < TraceSetup::kTraceLevels; ++i) {
        const TraceLevel& a = read.Level(i);
        const TraceLevel& b = original.Level(i);
        EXPECT_EQ(a.ifCondition, b.ifCondition) << i;
        EXPECT_EQ(a.storeCondition, b.storeCondition) << i;
        EXPECT_EQ(a.occurs, b.occurs) << i;
        // The file stores actions as text, such as "Goto L2", so the two sides are compared in
        // that form.
        EXPECT_EQ(ActionText(a.thenGoto, a.thenTrigger), ActionText(b.thenGoto, b.thenTrigger)) << i;
        EXPECT_EQ(ActionText(a.elseGoto, a.elseTrigger), ActionText(b.elseGoto, b.elseTrigger)) << i;
    }
    EXPECT_TRUE(read == original);
    EXPECT_EQ(TraceSetupFile::ReadSetupName(path), "Mem write 1000");
}

TEST_F(TraceSetupFileTest, AFileWithoutTraceControlReadsAsAResetSetupWithItsNameClocksAndEvents) {
    const fs::path full = folder / "full.tsp";
    const TraceSetup original = Edited();
    ASSERT_TRUE(TraceSetupFile::SaveSetupFile(original, full, messages));
    const fs::path cut = folder / "cut.tsp";
    // The cut removes the control table and the end marker too, so the block here ends with the
    // file.
    WriteText(cut, Before(Text(full), "\"TraceControl\""));

    // Starts from the edited levels on purpose: they must be reset even though the file says
    // nothing about levels.
    TraceSetup read = Edited();
    ASSERT_TRUE(TraceSetupFile::LoadSetupFile(read, cut, catalogs, messages));
    EXPECT_EQ(read.Name(), original.Name());
    EXPECT_EQ(read.Clock(), original.Clock());
    EXPECT_EQ(read.TriggerPosition(), original.TriggerPosition());
    EXPECT_EQ(read.PowerZoomClock(), original.PowerZoomClock());
    TraceSetup reset = Fresh();
    // Runs over all slots, including those beyond the eight trace levels that the file holds.
    for (int i = 0; i < TraceSetup::kLevelSlots; ++i)
        EXPECT_EQ(read.Level(i), reset.Level(i)) << i;
    // A size mismatch stops the test before the first signal is looked at.
    ASSERT_EQ(read.Events().Size(), original.Events().Size());
    EXPECT_TRUE(read.Events()[0].DataBit(0));
    EXPECT_TRUE(read.Events()[0].MaskBit(7));
    EXPECT_FALSE(read.Events()[0].MaskBit(1));
    EXPECT_EQ(read.Events().Kind(), signals::ListKind::TracePattern);
}

TEST_F(TraceSetupFileTest, AWrongVersionIsReportedAfterTheSetupWasRead) {
    const fs::path path = folder / "v2.tsp";
    WriteText(path, "\"FileType\",\"Trace Setup File\"\r\n\"Version\",\"2.0\"\r\n\"Name\",\"Later\"\r\n"
                    "\"Clock\",\"60 ns\"\r\n");
    TraceSetup read = Fresh();
    // The result is false, yet name and clock have been taken over: "60 ns" is clock code 7. A
    // caller must not read false as an unchanged setup.
    EXPECT_FALSE(TraceSetupFile::LoadSetupFile(read, path, catalogs, messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error: File version of 1.0 not found."});
    EXPECT_EQ(read.Name(), "Later");
    EXPECT_EQ(read.Clock(), 7);

    messages.Clear();
    // The version is right this time, so the file type message has to be the only one.
    WriteText(path, "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n");
    EXPECT_FALSE(TraceSetupFile::LoadSetupFile(read, path, catalogs, messages));
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Error: File type of 'Trace Setup File' not found."});

    // The header records may also stand after the block.
    messages.Clear();
    // The end marker stops the setup records, but the header records behind it must still be
    // found.
    WriteText(path, "\"Name\",\"x\"\r\n\"End of Setup Data\"\r\n\"FileType\",\"Trace Setup File\"\r\n"
                    "\"Version\",\"1.0\"\r\n");
    EXPECT_TRUE(TraceSetupFile::LoadSetupFile(read, path, catalogs, messages));
    EXPECT_TRUE(messages.Messages().empty());
}

// One row of the table below: the text of a block and the checks to run on the setup read from it.
struct BlockCase {
    const char* name;
    std::string block;
    std::function<void(const TraceSetup&)> check;
};

TEST_F(TraceSetupFileTest, ReadSetupTakesWhatItCanAndSkipsTheRest) {
    const BlockCase cases[] = {
        {"unknown clock name keeps the reset value", "\"Clock\",\"7 ns\"\r\n\"Trigger\",\"33%\"\r\n",
         [](const TraceSetup& s) {
             // These are the reset codes, not the 12 and 2 that the edited setup held before
             // reading.
             EXPECT_EQ(s.Clock(), 2);
             EXPECT_EQ(s.TriggerPosition(), 3);
         }},
        {"Unknown is a name like the others", "\"Clock\",\"Unknown\"\r\n\"PowerZoomClock\",\"Unknown\"\r\n",
         [](const TraceSetup& s) {
             // Here 0 comes from the name itself; an unrecognized name would have left the reset
             // code.
             EXPECT_EQ(s.Clock(), 0);
             EXPECT_EQ(s.PowerZoomClock(), 0);
         }},
        {"levels outside 1..8 and the title line are skipped",
         "\"Control\",\"Level\",\"If\"\r\n\"Control\",0,\"E1\"\r\n\"Control\",9,\"E1\"\r\n\"Control\",x,"
         "\"E1\"\r\n",
         [](const TraceSetup& s) {
             // Level 9 would land in slot 8, which exists beside the eight trace levels, so the
             // loop covers every slot and not just the first eight.
             for (int i = 0; i < TraceSetup::kLevelSlots; ++i)
                 EXPECT_NE(ExpressionText(s.Level(i).ifCondition), "E1") << i;
         }},
        {"missing trailing fields keep the reset values", "\"Control\",3,\"E2\",7\r\n",
         [](const TraceSetup& s) {
             // The file counts levels from 1 and the setup from 0, so level 3 is index 2. The
             // record stops after occurs, and the later fields stay as reset.
             EXPECT_EQ(ExpressionText(s.Level(2).ifCondition), "E2");
             EXPECT_EQ(s.Level(2).occurs, 7u);
             EXPECT_EQ(s.Level(2).thenGoto, 0);
             EXPECT_TRUE(s.Level(2).storeCondition.IsNone());
         }},
        {"occurs is not range-checked",
         "\"Control\",2,\"E1\",70000,\"Goto L5, Trigger\",\"Goto L2\",\"E3\"\r\n",
         [](const TraceSetup& s) {
             // 70000 is more than 16 bits can hold and is still kept as read. Goto targets are
             // shifted like the levels, so L5 becomes 4.
             EXPECT_EQ(s.Level(1).occurs, 70000u);
             EXPECT_EQ(s.Level(1).thenGoto, 4);
             EXPECT_EQ(s.Level(1).thenTrigger, 1);
             EXPECT_EQ(s.Level(1).elseGoto, 1);
             EXPECT_EQ(ExpressionText(s.Level(1).storeCondition), "E3");
         }},
        {"the block ends at its marker",
         "\"Name\",\"first\"\r\n\"End of Setup Data\"\r\n\"Name\",\"second\"\r\n",
         [](const TraceSetup& s) { EXPECT_EQ(s.Name(), "first"); }},
        {"short and unknown records are skipped",
         "\"Name\"\r\n\"Bogus\",1,2\r\n,,,\r\n\"Description\",\"d\"\r\n",
         [](const TraceSetup& s) {
             // The Name record has no value and is skipped, which leaves the reset name and not
             // the edited one.
             EXPECT_EQ(s.Name(), "");
             EXPECT_EQ(s.Description(), "d");
             // A block without an events section leaves the list empty; the signals of the edited
             // setup do not survive.
             EXPECT_TRUE(s.Events().Empty());
         }},
    };
    for (const BlockCase& c : cases) {
        // Adds the case name to any failure inside the check functions, which do not print it
        // themselves.
        SCOPED_TRACE(c.name);
        // A fresh edited setup for every case keeps the cases independent and makes a missing
        // reset visible.
        TraceSetup setup = Edited();
        records::RecordFileReader reader(records::kTraceSetupFile);
        reader.OpenBytes(c.block);
        TraceSetupFile::ReadSetup(setup, reader, catalogs);
        c.check(setup);
    }
}

TEST_F(TraceSetupFileTest, FilesThatCannotBeOpenedOrCreated) {
    TraceSetup setup = Edited();
    const fs::path missing = folder / "missing.tsp";
    EXPECT_FALSE(TraceSetupFile::LoadSetupFile(setup, missing, catalogs, messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error opening file " + missing.string() + "."});
    // Opening fails before the reset takes place, so the old setup survives.
    EXPECT_EQ(setup.Name(), "Mem write 1000"); // untouched
    EXPECT_EQ(TraceSetupFile::ReadSetupName(missing), "");

    messages.Clear();
    // Saving does not create missing parent folders; it reports the failure with the full path.
    const fs::path nowhere = folder / "no-such-folder" / "x.tsp";
    EXPECT_FALSE(TraceSetupFile::SaveSetupFile(setup, nowhere, messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error creating file " + nowhere.string() + "."});

    const fs::path nameless = folder / "nameless.tsp";
    WriteText(nameless, "\"FileType\",\"Trace Setup File\"\r\n\"Clock\",\"Sync\"\r\n");
    // A file without a name record gives the same empty string as a missing file, so the caller
    // cannot tell the two apart by the name.
    EXPECT_EQ(TraceSetupFile::ReadSetupName(nameless), "");
}

} // namespace
