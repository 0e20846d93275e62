// The rules of the trace windows that do not draw: the listing's scroll and hit-test arithmetic, the
// DELTA marks, the expression editor, the address range and the setup list.

#include "display/StateListGeometry.h"
#include "platform/RecordingMessageSink.h"
#include "trace/AddressRange.h"
#include "trace/ExpressionEditor.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupFile.h"
#include "trace/TraceWindowRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using namespace display::listing;

TEST(StateListGeometry, SampleAxisOfHundredThousandLinesWithFortyRows) {
    EXPECT_EQ(VisibleRows(19 + 40 * 15), 40);
    EXPECT_EQ(VisibleRows(19 + 40 * 15 + 14), 40);
    EXPECT_EQ(VisibleRows(10), 0);
    EXPECT_EQ(AxisPage(40, 100000), 4);
    EXPECT_EQ(AxisLine(5000, 100000), 50000);
    EXPECT_EQ(AxisPosition(50000, 100000), 5000);
    EXPECT_EQ(AxisPage(40, 0), 0);
    EXPECT_EQ(AxisPosition(10, 0), 0);
    // Fewer lines than rows: the page covers the whole axis.
    EXPECT_EQ(AxisPage(40, 10), kAxisRange);
    // Positions beyond the axis are held at its ends.
    EXPECT_EQ(AxisLine(20000, 100), 100);
    EXPECT_EQ(AxisLine(-5, 100), 0);
}

TEST(StateListGeometry, VerticalMovesStayWithinTheLines) {
    VerticalScroll v{0, 100, 40};
    v.PageDown();
    EXPECT_EQ(v.topLine, 40);
    v.PageDown();
    EXPECT_EQ(v.topLine, 60); // 100 lines − 40 rows
    v.LineDown();
    EXPECT_EQ(v.topLine, 60);
    v.PageUp();
    v.PageUp();
    EXPECT_EQ(v.topLine, 0);
    v.LineUp();
    EXPECT_EQ(v.topLine, 0);
    v.ScrollToLine(55);
    EXPECT_EQ(v.LastVisibleLine(), 94);
    v.ScrollToLine(1LL << 40);
    EXPECT_EQ(v.topLine, 60);
    VerticalScroll few{5, 10, 40};
    few.ScrollToLine(5);
    EXPECT_EQ(few.topLine, 0);
    EXPECT_FALSE(few.CanScroll());
    EXPECT_EQ(few.LastVisibleLine(), 9);
}

TEST(StateListGeometry, HorizontalMovesAndPage) {
    HorizontalScroll h{0, 1000, 300};
    h.PageRight();
    EXPECT_EQ(h.offset, 300);
    h.SetOffset(5000);
    EXPECT_EQ(h.offset, 700);
    h.StepRight();
    EXPECT_EQ(h.offset, 700);
    h.StepLeft();
    EXPECT_EQ(h.offset, 699);
    h.SetOffset(-3);
    EXPECT_EQ(h.offset, 0);
    EXPECT_EQ(h.Page(), 300);
    EXPECT_EQ((HorizontalScroll{0, 100, 120}.Page()), 250);
    EXPECT_FALSE((HorizontalScroll{0, 100, 120}.CanScroll()));
}

TEST(StateListGeometry, RowsAndHeaderHits) {
    EXPECT_EQ(LineAt(10, 7), -1);
    EXPECT_EQ(LineAt(19, 7), 7);
    EXPECT_EQ(LineAt(19 + 15 * 3 + 14, 7), 10);

    // Sample column 64 wide; columns of 50 and 80 from x = 65.
    const std::vector<int> widths{50, 80};
    EXPECT_EQ(HitTestHeader(63, 64, widths, 0).kind, HeaderHit::SampleEdge);
    EXPECT_EQ(HitTestHeader(20, 64, widths, 0).kind, HeaderHit::None);
    HeaderHit in = HitTestHeader(90, 64, widths, 0);
    EXPECT_EQ(in.kind, HeaderHit::Column);
    EXPECT_EQ(in.column, 0);
    EXPECT_EQ(in.leftEdge, 65);
    HeaderHit edge = HitTestHeader(116, 64, widths, 0);
    EXPECT_EQ(edge.kind, HeaderHit::ColumnEdge);
    EXPECT_EQ(edge.column, 0);
    EXPECT_EQ(HitTestHeader(150, 64, widths, 0).column, 1);
    // Scrolled left by 50: the first column is out of sight, the second starts at the sample column.
    HeaderHit scrolled = HitTestHeader(90, 64, widths, 50);
    EXPECT_EQ(scrolled.column, 1);
    EXPECT_EQ(scrolled.leftEdge, 65);
    EXPECT_EQ(HitTestHeader(400, 64, widths, 0).kind, HeaderHit::None);
}

TEST(StateListGeometry, ColumnWidthLimits) {
    // A column cannot be dragged narrower than three characters.
    EXPECT_EQ(DraggedWidth(100, 95, 24), 24);
    EXPECT_EQ(DraggedWidth(50, 95, 24), 24);
    EXPECT_EQ(DraggedWidth(200, 95, 24), 105);
    EXPECT_EQ(AutoWidth(70, 4, 8), 86);
    EXPECT_EQ(AutoWidth(20, 8, 8), 80);
}

TEST(StateListGeometry, MarkerClickToggles) {
    EXPECT_EQ(ToggledMarker(-1, 12), 12);
    EXPECT_EQ(ToggledMarker(12, 12), -1);
    EXPECT_EQ(ToggledMarker(12, 30), 30);
}

TEST(StateListGeometry, DeltaMarks) {
    struct Case {
        std::int32_t sample, trigger, m1, m2;
        bool trigger_;
        int square, triangle;
        bool text, connector;
    };
    // Lines equal samples here; markers on 10 and 20.
    const Case cases[] = {
        {5, 5, 10, 20, true, 0, 0, false, false},   // trigger alone: the T
        {10, 5, 10, 20, false, 3, 0, false, false}, // marker 1 alone: the square in the middle
        {20, 5, 10, 20, false, 0, 3, false, false}, // marker 2 alone: the triangle in the middle
        {5, 5, 5, 20, true, 1, 0, false, false},    // trigger and marker 1: the square at 1/6
        {5, 5, 10, 5, true, 0, 1, false, false},    // trigger and marker 2: the triangle at 1/6
        {5, 5, 5, 5, true, 1, 5, false, false},     // all three: the triangle at 5/6
        {15, 5, 10, 20, false, 0, 0, true, false},  // the middle row between the markers: the time
        {12, 5, 10, 20, false, 0, 0, false, true},  // between them: the connecting line
        {25, 5, 10, 20, false, 0, 0, false, false}, // outside
        {15, 5, 10, -1, false, 0, 0, false, false}, // marker 2 unset: no line
    };
    for (const Case& c : cases) {
        const DeltaMark m = DeltaMarkFor(c.sample, c.sample, c.trigger, c.m1, c.m2, c.m1, c.m2);
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(m.trigger, c.trigger_);
        EXPECT_EQ(m.squareSixths, c.square);
        EXPECT_EQ(m.triangleSixths, c.triangle);
        EXPECT_EQ(m.elapsedText, c.text);
        EXPECT_EQ(m.connector, c.connector);
    }
    // Markers in the other order draw the same line.
    EXPECT_TRUE(DeltaMarkFor(12, 12, -1, 20, 10, 20, 10).connector);
}

TEST(ExpressionEditor, OperandAndOperatorEnabling) {
    trace::ExpressionEditor e;
    auto enabled = [&e](std::initializer_list<int> tokens) {
        for (int t : tokens)
            if (!e.TokenEnabled(t))
                return false;
        return true;
    };
    auto disabled = [&e](std::initializer_list<int> tokens) {
        for (int t : tokens)
            if (e.TokenEnabled(t))
                return false;
        return true;
    };
    using namespace trace;
    EXPECT_TRUE(enabled({1, 8, kTokenNot, kTokenOpen}));
    EXPECT_TRUE(disabled({kTokenAnd, kTokenOr, kTokenXor, kTokenClose}));
    EXPECT_FALSE(e.ClearEnabled());
    e.Add(1);
    EXPECT_EQ(e.Text(), "E1");
    // No "(" is open: ")" stays off with the other operands.
    EXPECT_TRUE(enabled({kTokenAnd, kTokenOr, kTokenXor}));
    EXPECT_TRUE(disabled({1, 2, 8, kTokenNot, kTokenOpen, kTokenClose}));
    EXPECT_TRUE(e.ClearEnabled());
    e.Add(kTokenAnd);
    e.Add(kTokenNot);
    EXPECT_EQ(e.Text(), "E1.~");
    EXPECT_TRUE(enabled({1, 8, kTokenNot, kTokenOpen}));
    EXPECT_TRUE(disabled({kTokenAnd, kTokenOr, kTokenXor, kTokenClose}));
    e.Backspace();
    EXPECT_EQ(e.Text(), "E1.");
    // The first token sits in slot 15.
    EXPECT_EQ(e.Value().Token(15), 1);
    EXPECT_EQ(e.Value().Token(14), kTokenAnd);
}

// ")" is offered only while a "(" is open, and only a balanced expression is taken.
TEST(ExpressionEditor, ParenthesesBalance) {
    using namespace trace;
    const struct {
        std::vector<int> tokens;
        bool closeEnabled;
        bool acceptable;
    } cases[] = {
        {{}, false, true},
        {{1}, false, true},
        {{kTokenOpen, 1}, true, false},
        {{kTokenOpen, 1, kTokenClose}, false, true},
        {{kTokenOpen, kTokenOpen, 1, kTokenClose}, true, false},
        {{kTokenOpen, kTokenOpen, 1, kTokenClose, kTokenClose}, false, true},
        {{kTokenNot, kTokenOpen, 1, kTokenOr, 2, kTokenClose, kTokenAnd, 3}, false, true},
        {{kTokenOpen}, false, false}, // an operand is expected after "("
    };
    for (const auto& c : cases) {
        ExpressionEditor e;
        for (int t : c.tokens)
            e.Add(t);
        SCOPED_TRACE(e.Text());
        EXPECT_EQ(e.TokenEnabled(kTokenClose), c.closeEnabled);
        EXPECT_EQ(e.CanAccept(), c.acceptable);
    }
    // Tokens read from a file are not checked as they are typed: "E1)" is refused on OK, and taking
    // the ")" back makes it acceptable again.
    ExpressionEditor read(ParseExpression("E1)"));
    EXPECT_FALSE(read.CanAccept());
    read.Backspace();
    EXPECT_TRUE(read.CanAccept());
    EXPECT_TRUE(ExpressionEditor(EventExpression::All()).CanAccept());
}

TEST(ExpressionEditor, AllFullAndBackspace) {
    trace::ExpressionEditor e(trace::EventExpression::All());
    EXPECT_EQ(e.Text(), "All");
    e.Backspace();
    EXPECT_TRUE(e.Value().IsNone());
    e.SetAll();
    e.Add(3); // a token on All starts afresh
    EXPECT_EQ(e.Text(), "E3");
    for (int i = 0; i < 20; ++i)
        e.Add(i % 2 ? 3 : trace::kTokenOr);
    EXPECT_EQ(e.TokenCount(), 16);
    e.Clear();
    EXPECT_EQ(e.Text(), "None");
}

TEST(AddressRange, StartEndAndLength) {
    using trace::AddressRange;
    EXPECT_EQ(AddressRange::LengthFor("00001000", "00001FFF"), "00001000");
    EXPECT_EQ(AddressRange::EndFor("00001000", "10"), "0000100F");
    EXPECT_EQ(AddressRange::ParseHex("1fz9"), 0x1Fu);
    EXPECT_EQ(AddressRange::ParseHex(""), 0u);
    EXPECT_EQ(AddressRange::LengthFor("", ""), "00000001");
    EXPECT_EQ(AddressRange::HexText(0xabcu), "00000ABC");
}

class SetupListTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tracewin-setups-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& file, const std::string& name) {
        trace::TraceSetup setup;
        setup.SetName(name);
        platform::RecordingMessageSink messages;
        ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(setup, folder / file, messages));
    }
    std::filesystem::path folder;
};

TEST_F(SetupListTest, AFolderWithoutSetupFilesOffersOnlyNew) {
    std::ofstream(folder / "notes.txt") << "x";
    auto entries = trace::SetupListEntries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "<New>");
    EXPECT_TRUE(entries[0].path.empty());
    EXPECT_EQ(trace::SetupListEntries(folder / "missing").size(), 1u);
    EXPECT_EQ(trace::SetupListEntries({}).size(), 1u);
}

TEST_F(SetupListTest, SetupFilesByTheirNamesAndChoosingByName) {
    Write("b.tsp", "Doorbell");
    Write("a.TSP", "Burst");
    auto entries = trace::SetupListEntries(folder);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].name, "Burst");
    EXPECT_EQ(entries[2].name, "Doorbell");
    EXPECT_EQ(std::filesystem::path(entries[2].path).filename(), "b.tsp");
    EXPECT_EQ(trace::ChooseSetupEntry(entries, "door"), 2);
    EXPECT_EQ(trace::ChooseSetupEntry(entries, "Nothing"), 0);
}

TEST(TraceWindowRules, TitlesAndCounters) {
    EXPECT_EQ(trace::TraceDocumentTitle(true, "/x/y.tra"), "New");
    EXPECT_EQ(trace::TraceDocumentTitle(false, "/x/Trigger2.tra"), "Trigger2");
    EXPECT_EQ(trace::TraceDocumentTitle(false, "/x/a.b.tra"), "a.b");
    EXPECT_EQ(trace::TraceFrameTitle(false, "New", ""), "Trace - New");
    EXPECT_EQ(trace::TraceFrameTitle(true, "cap", "doorbell"), "Power Zoom - cap (doorbell)");
    // The window titles tell the listing and the waveform of one trace apart.
    using trace::TraceViewKind;
    EXPECT_EQ(trace::TraceWindowTitle(TraceViewKind::State, "New", ""), "Trace - New (State)");
    EXPECT_EQ(trace::TraceWindowTitle(TraceViewKind::Waveform, "New", ""), "Trace - New (Waveform)");
    EXPECT_EQ(trace::TraceWindowTitle(TraceViewKind::Waveform, "cap", "doorbell"),
              "Trace - cap (Waveform) - doorbell");
    EXPECT_EQ(trace::TraceWindowTitle(TraceViewKind::PowerZoom, "cap", "doorbell"),
              "Power Zoom - cap (doorbell)");
    EXPECT_EQ(trace::CounterText(42), "0000042");
    EXPECT_STREQ(trace::CaptureStateWord(trace::CaptureDisplayState::Reading), "READING");
}

// Rows selected in the listing by a drag or a Shift+click, from the row last pressed.
TEST(StateListGeometry, RowSelection) {
    RowSelection selection;
    EXPECT_TRUE(selection.Empty());
    EXPECT_FALSE(selection.Contains(0));
    selection.Press(12);
    EXPECT_TRUE(selection.Empty()); // a click selects nothing
    selection.ExtendTo(12);
    EXPECT_TRUE(selection.Empty());
    selection.ExtendTo(15);
    EXPECT_FALSE(selection.Empty());
    EXPECT_EQ(selection.First(), 12);
    EXPECT_EQ(selection.Last(), 15);
    selection.ExtendTo(9); // back past the anchor
    EXPECT_EQ(selection.First(), 9);
    EXPECT_EQ(selection.Last(), 12);
    EXPECT_TRUE(selection.Contains(10));
    EXPECT_FALSE(selection.Contains(13));
    selection.Press(30);
    EXPECT_TRUE(selection.Empty());
    selection.ExtendTo(31);
    EXPECT_EQ(selection.First(), 30);
    selection.Clear();
    EXPECT_TRUE(selection.Empty());
    selection.ExtendTo(5); // without an anchor nothing is selected
    EXPECT_TRUE(selection.Empty());
}

// What the trace bar and the main status bar say while a capture runs and while it is read.
TEST(TraceWindowRules, CaptureAndReadingProgress) {
    EXPECT_EQ(trace::ReadingProgressText(384, 1025), "37% of 1025 samples");
    EXPECT_EQ(trace::ReadingProgressText(0, 1025), "0% of 1025 samples");
    EXPECT_EQ(trace::ReadingProgressText(1025, 1025), "100% of 1025 samples");
    EXPECT_EQ(trace::ReadingProgressText(4000000, 4194304), "95% of 4194304 samples");
    EXPECT_EQ(trace::ReadingProgressText(0, 0), "0% of 0 samples");
    EXPECT_EQ(trace::ReadingPromptText(384, 1025),
              "Reading the trace from the analyzer: 384 of 1025 samples (37%)");
    EXPECT_EQ(trace::CapturePromptText(2, 1200, 0, false),
              "Capturing at level L2, waiting for the trigger: 1200 samples stored");
    EXPECT_EQ(trace::CapturePromptText(1, 512, 40, true),
              "Capturing, triggered: 512 samples before the trigger, 40 after");
}

} // namespace
