// Printing and exporting from a trace window: the Print Trace dialog's checks and buttons, a listing
// and a waveform printed to PDF and read back with pdftotext, and the File > Export commands.

#include "TraceUiFixture.h"

#include "display/ui/CPrintTraceDialog.h"
#include "display/ui/TracePrinter.h"
#include "display/ui/WaveformPane.h"
#include "platform/ProfileKeys.h"
#include "support/TempFolder.h"
#include "trace/StateListing.h"
#include "trace/ui/TraceOutput.h"

#include <QPrinter>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace traceui {
namespace {

// The text of a PDF as pdftotext reads it; empty when the tool is missing.
std::string PdfText(const std::filesystem::path& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

bool HavePdfToText() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

class TracePrintTest : public TraceUiTest {
protected:
    testsupport::TempFolder folder{"quillon-print"};
};

TEST_F(TracePrintTest, DialogChecksTheRangeAndKeepsOnlyCancelWhileItWorks) {
    trace::CVantorDoc& doc = MakeDoc(100, 200);
    trace::ui::CChildFrame& frame = MakeWindow(doc, trace::TraceViewKind::State);
    display::ui::CPrintTraceDialog dialog(frame.View()->Source(), true, profile, messages);
    EXPECT_EQ(dialog.StartEdit()->text(), "-100");
    EXPECT_EQ(dialog.EndEdit()->text(), "200");
    EXPECT_TRUE(dialog.ScaleBox()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Percent()->text(), "100%");

    const struct {
        const char* start;
        const char* end;
        const char* message;
    } errors[] = {
        {"-5", "-10", "End sample must be >= start sample."},
        {"-101", "0", "Start sample of -101 must be between -100 and 200."},
        {"0", "201", "End sample of 201 must be between -100 and 200."},
    };
    for (const auto& e : errors) {
        messages.Clear();
        dialog.StartEdit()->setText(e.start);
        dialog.EndEdit()->setText(e.end);
        dialog.OkButton()->click();
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{e.message});
        EXPECT_TRUE(dialog.OkButton()->isEnabled()) << "the dialog stays open with the user's values";
        EXPECT_EQ(dialog.StartEdit()->text(), e.start);
    }
    dialog.AllButton()->click();
    EXPECT_EQ(dialog.StartEdit()->text(), "-100");

    // The samples of a file are all there: OK closes at once, the choice of scaling kept.
    dialog.ScaleBox()->setChecked(true);
    dialog.StartEdit()->setText("-3");
    dialog.EndEdit()->setText("4");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.StartSample(), -3);
    EXPECT_EQ(dialog.EndSample(), 4);
    EXPECT_TRUE(dialog.ScaleToPage());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.AllButton()->isEnabled());
    EXPECT_TRUE(dialog.CancelButton()->isEnabled());
    EXPECT_EQ(profile.GetInt(platform::keys::kPrint, platform::keys::kScaleWidthToPage, 0), 1);
    EXPECT_EQ(dialog.Percent()->text(), "100%");
}

TEST_F(TracePrintTest, OkWaitsForTheSamplesOfTheRangeWithOnlyCancelLeft) {
    // A live capture of 301 samples of which the first two blocks have arrived.
    trace::TraceUpload upload;
    trace::TraceDocContext context = Context();
    context.analyzerUpload = &upload;
    trace::CVantorDoc doc(context, true); // goes before the upload it reads
    std::uint8_t* records = upload.Allocate(100, 200);
    doc.TakeOverCapture();
    doc.DeliverBlock(0, 64, records, false);
    doc.TakeNotices();
    display::ui::CPrintTraceDialog dialog(trace::TraceViewSource(doc, false), true, profile, messages);
    dialog.StartEdit()->setText("-100");
    dialog.EndEdit()->setText("99"); // indexes 0 .. 199
    dialog.OkButton()->click();
    ASSERT_TRUE(dialog.Fetching());
    EXPECT_TRUE(dialog.FetchTimer()->isActive());
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_EQ(dialog.Percent()->text(), "32%");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.StartEdit()->isEnabled());
    EXPECT_TRUE(dialog.CancelButton()->isEnabled());

    // Blocks arrive; each tick counts them, and the last closes the dialog with OK.
    doc.DeliverBlock(64, 96, records + 64 * 18, false);
    doc.TakeNotices();
    dialog.FetchTick();
    EXPECT_EQ(dialog.Percent()->text(), "80%");
    EXPECT_TRUE(dialog.Fetching());
    doc.DeliverBlock(160, 64, records + 160 * 18, false);
    doc.TakeNotices();
    dialog.FetchTick();
    EXPECT_FALSE(dialog.Fetching());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Percent()->text(), "100%");
}

TEST_F(TracePrintTest, CancelWhileFetchingEndsWithoutPrinting) {
    trace::TraceUpload upload;
    trace::TraceDocContext context = Context();
    context.analyzerUpload = &upload;
    trace::CVantorDoc doc(context, true);
    upload.Allocate(10, 100);
    doc.TakeOverCapture();
    display::ui::CPrintTraceDialog dialog(trace::TraceViewSource(doc, false), false, profile, messages);
    dialog.OkButton()->click();
    ASSERT_TRUE(dialog.Fetching());
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(TracePrintTest, PowerZoomAllowsItsOwnRangeWithoutFetching) {
    trace::CVantorDoc& doc = MakeDoc(10, 10);
    AddPowerZoom(doc);
    display::ui::CPrintTraceDialog dialog(trace::TraceViewSource(doc, true), false, profile, messages);
    EXPECT_FALSE(dialog.ScaleBox()->isVisibleTo(&dialog)) << "the waveform's check box is hidden";
    EXPECT_EQ(dialog.StartEdit()->text(), "-255");
    EXPECT_EQ(dialog.EndEdit()->text(), "256");
    dialog.OkButton()->click();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Fetching());
}

TEST_F(TracePrintTest, ListingPrintsToPdfWithTheCellsOfTheRange) {
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    trace::CVantorDoc& doc = MakeDoc(50, 250);
    trace::ui::CChildFrame& frame = MakeWindow(doc, trace::TraceViewKind::State);
    display::ui::PrintJob job;
    job.startSample = -20;
    job.endSample = 120;
    job.title = "Listing print";
    job.printTime = QDateTime::currentDateTime();
    const auto pdf = folder / "listing.pdf";
    ASSERT_TRUE(frame.Output().WritePdf(*frame.View(), pdf.string(), job));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Listing print"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos) << "the columns take more than one page across";
    EXPECT_NE(text.find("SAMPLE"), std::string::npos);

    // Every row of the range, and the cells of a row as the listing has them.
    std::istringstream rows(trace::StateListing::Text(doc, -20, 120));
    std::string line;
    std::getline(rows, line); // titles
    int checked = 0;
    while (std::getline(rows, line)) {
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '\t');
        const std::string number = cell;
        EXPECT_NE(text.find(number), std::string::npos) << number;
        while (std::getline(cells, cell, '\t')) {
            if (cell.size() > 3 && checked++ < 200) {
                EXPECT_NE(text.find(cell), std::string::npos) << "row " << number << " cell " << cell;
            }
        }
    }
    EXPECT_EQ(text.find("\n-21 "), std::string::npos) << "a sample before the range";
    EXPECT_EQ(std::filesystem::directory_iterator(folder.Path())->path().filename(), "listing.pdf");
}

TEST_F(TracePrintTest, WaveformPrintsItsPagesAndTheScreenStaysWhereItWas) {
    trace::CVantorDoc& doc = MakeDoc(50, 450);
    trace::ui::CChildFrame& frame = MakeWindow(doc, trace::TraceViewKind::Waveform);
    display::ui::WaveformPane* pane = frame.View()->Waveform();
    const std::int32_t firstLine = pane->FirstLine();
    const int zoom = pane->Zoom();
    display::ui::PrintJob job;
    job.startSample = -50;
    job.endSample = 450;
    job.title = "Waveform print";
    const auto pdf = folder / "wave.pdf";
    ASSERT_TRUE(frame.Output().WritePdf(*frame.View(), pdf.string(), job));
    EXPECT_EQ(pane->FirstLine(), firstLine);
    EXPECT_EQ(pane->Zoom(), zoom);
    if (!HavePdfToText())
        return;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Waveform print"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos) << "501 samples at zoom 20 take more than a page";
    EXPECT_NE(text.find("FRAME"), std::string::npos);
}

TEST_F(TracePrintTest, PdfToAnUnwritablePlaceReportsIt) {
    trace::CVantorDoc& doc = MakeDoc(5, 5);
    trace::ui::CChildFrame& frame = MakeWindow(doc, trace::TraceViewKind::State);
    const auto pdf = folder / "missing" / "out.pdf";
    EXPECT_FALSE(frame.Output().WritePdf(*frame.View(), pdf.string(), {}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error creating file " + pdf.string() + "."});
}

TEST_F(TracePrintTest, ExportCommandsWriteWhereTheUserSaid) {
    trace::CVantorDoc& doc = MakeDoc(20, 20);
    trace::ui::CChildFrame& frame = MakeWindow(doc, trace::TraceViewKind::Waveform);
    std::vector<std::string> asked;
    frame.Output().askPath = [&](const QString& caption, const QString&, const QString&) {
        asked.push_back(caption.toStdString());
        return (folder / (caption.endsWith("VCD") ? "w.vcd" : "l.csv")).string();
    };
    ASSERT_TRUE(frame.Handles(shell::CommandId::FileExportVcd));
    ASSERT_TRUE(frame.CanRun(shell::CommandId::FileExportVcd));
    ASSERT_TRUE(frame.CanRun(shell::CommandId::FileExportCsv));
    frame.Run(shell::CommandId::FileExportVcd);
    frame.Run(shell::CommandId::FileExportCsv);
    EXPECT_EQ(asked, (std::vector<std::string>{"Export VCD", "Export CSV"}));
    std::ifstream csv(folder / "l.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("SAMPLE,", 0), 0u);
    std::ifstream vcd(folder / "w.vcd");
    std::stringstream dump;
    dump << vcd.rdbuf();
    EXPECT_NE(dump.str().find("$enddefinitions $end"), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
} // namespace traceui
