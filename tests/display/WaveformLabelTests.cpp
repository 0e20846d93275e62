// The labels of the waveform's bus rows against the state listing: for every decoded row and every group
// of the default Waveform list of each bus kind, over simulated traffic, at several zooms and scroll
// positions, every label must stand over samples whose listing cell shows exactly its text, where those
// samples are drawn, and every sample with a visible cell must be under a label wherever a label has
// room. (The pin boards have no decoded rows, only groups.)

#include "display/WaveformScan.h"

#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalDef.h"
#include "signals/SignalList.h"
#include "support/TrafficDocument.h"
#include "trace/CVantorDoc.h"
#include "trace/ChangeSummary.h"
#include "trace/ListingValue.h"
#include "trace/TraceViewSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

namespace wf = display::waveform;

constexpr int kTraceLeft = 126;
constexpr int kTraceWidth = 1000;
constexpr int kMinLabel = 12;

struct BusCase {
    const char* name;
    analyzer::BoardCapabilities board;
    sim::TrafficOptions traffic;
    bool decoded = true;
};

sim::TrafficOptions Traffic(signals::BusKind kind, bool pciX = false, bool wide = false) {
    sim::TrafficOptions options;
    options.kind = kind;
    options.pciX = pciX;
    options.wide = wide;
    return options;
}

const BusCase kBuses[] = {
    {"PCI 32", {analyzer::kOsprey, false, analyzer::kPci, 0}, Traffic(signals::BusKind::Pci)},
    {"PCI 64", {analyzer::kOsprey, false, analyzer::kPci, 1}, Traffic(signals::BusKind::Pci, false, true)},
    {"PCI-X", {analyzer::kOsprey, false, analyzer::kPciX, 1}, Traffic(signals::BusKind::Pci, true, true)},
    {"VME", {analyzer::kHarrier, false, analyzer::kVme, 0}, Traffic(signals::BusKind::Vme)},
    {"Kestrel", {analyzer::kKestrel, false, analyzer::kVme, 0}, Traffic(signals::BusKind::Kestrel)},
    {"Kite", {analyzer::kKite, false, analyzer::kVme, 0}, Traffic(signals::BusKind::Kite), false},
    {"Shrike", {analyzer::kShrike, false, analyzer::kVme, 0}, Traffic(signals::BusKind::Shrike), false},
    {"VSB", {analyzer::kSkua, false, analyzer::kVsb, 0}, Traffic(signals::BusKind::Vsb)},
};

// A trace of 4000 samples of one bus kind, read as from a file, trigger at 2000.
struct BusTrace {
    explicit BusTrace(const BusCase& bus) {
        catalogs.BuildCatalogs(bus.board);
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = bus.board;
        context.messages = &messages;
        doc = std::make_unique<trace::CVantorDoc>(context, false);
        testsupport::FillDocumentWithTraffic(*doc, bus.traffic, 2000, 1999, 30u << 2);
    }
    signals::SignalCatalogs catalogs;
    platform::RecordingMessageSink messages;
    std::unique_ptr<trace::CVantorDoc> doc;
};

const signals::SignalDef* StateColumn(const signals::SignalList& state, const std::string& title) {
    for (const auto& s : state)
        if (s->EffectiveWidth() > 0 && trace::ListingColumnTitle(*s) == title)
            return s.get();
    return nullptr;
}

wf::Axis MakeAxis(int zoom, std::int32_t firstLine, int pixelOffset, std::int32_t lines) {
    wf::Axis axis;
    axis.zoom = zoom;
    axis.traceLeft = kTraceLeft;
    axis.traceWidth = kTraceWidth;
    axis.lineCount = lines;
    axis.ScrollToLine(firstLine);
    axis.pixelOffset = zoom > 0 ? pixelOffset : 0;
    return axis;
}

TEST(WaveformLabels, DecodedRowsShowWhatTheListingShowsWhereItsSamplesAre) {
    const struct {
        int zoom;
        std::int32_t first;
        int pixelOffset;
    } views[] = {
        {20, 1980, 0}, {20, 1000, 7}, {20, 0, 0},   {37, 3990, 0}, {5, 1700, 3},
        {1, 1500, 0},  {-2, 0, 0},    {-3, 900, 0}, {-7, 0, 0},
    };
    for (const BusCase& bus : kBuses) {
        SCOPED_TRACE(bus.name);
        BusTrace t(bus);
        trace::CVantorDoc& doc = *t.doc;
        const trace::TraceViewSource source(doc, false);
        const trace::ListingContext context = source.MakeListingContext();
        const trace::ListingContext listing = doc.MakeListingContext(doc.StateList(), false);
        int rows = 0;
        for (const auto& row : doc.WaveformList()) {
            if (!(row->IsDecoded() || row->IsStart()) || row->EffectiveHeight() <= 0 || !row->showValue)
                continue;
            const std::string title = trace::ListingColumnTitle(*row);
            // The listing's own column where it has one; a group shown only in the waveform by its own
            // cell rule.
            const signals::SignalDef* column = StateColumn(doc.StateList(), title);
            ASSERT_TRUE(column != nullptr || !row->IsDecoded()) << title;
            const trace::ListingContext& cells = column ? listing : context;
            if (!column)
                column = row.get();
            rows += row->IsDecoded();
            int labelled = 0;
            for (const auto& v : views) {
                SCOPED_TRACE(title + " at zoom " + std::to_string(v.zoom) + " from " +
                             std::to_string(v.first));
                const wf::Axis axis = MakeAxis(v.zoom, v.first, v.pixelOffset, source.LineCount());
                const wf::SpanScan scan(source.Changes(), axis);
                const wf::BusRow bus = wf::ScanBus(scan, context, *row, kMinLabel);
                ASSERT_TRUE(bus.drawn);
                std::int32_t previousEnd = -1;
                for (const wf::RowLabel& label : bus.labels) {
                    EXPECT_LE(previousEnd, label.firstLine) << "labels overlap";
                    previousEnd = label.endLine;
                    for (std::int32_t line = label.firstLine; line < label.endLine; ++line)
                        ASSERT_EQ(label.text,
                                  trace::ListingValueText(listing, *column, source.SampleOfLine(line)))
                            << "line " << line << " of " << label.firstLine << ".." << label.endLine;
                    // Drawn over its own samples: the whole run from its first line's edge, its part on
                    // screen inside the trace area.
                    EXPECT_EQ(label.x0, axis.XOfLine(label.firstLine));
                    EXPECT_EQ(label.left, std::max<std::int64_t>(label.x0, kTraceLeft));
                    EXPECT_LE(label.right, std::min<std::int64_t>(label.x1, axis.TraceRight()));
                    EXPECT_GE(label.right - label.left - 2, kMinLabel);
                    ++labelled;
                }
                // At a zoom where a single sample holds a label, every sample whose cell shows something
                // lies under a label.
                if (v.zoom >= kMinLabel + 2) {
                    for (std::int32_t line = axis.firstLine; line <= axis.LastVisibleLine(); ++line) {
                        if (axis.XOfLine(line + 1) > std::min(bus.railEnd, axis.TraceRight()) ||
                            axis.XOfLine(line) < kTraceLeft)
                            continue;
                        const std::string cell = trace::ListingValueText(cells, *column, line);
                        if (cell.find_first_not_of(' ') == std::string::npos)
                            continue;
                        const bool under =
                            std::any_of(bus.labels.begin(), bus.labels.end(), [&](const auto& l) {
                                return l.firstLine <= line && line < l.endLine;
                            });
                        EXPECT_TRUE(under) << "no label over line " << line << " showing '" << cell << "'";
                    }
                }
            }
            EXPECT_GT(labelled, 0) << title << " never got a label";
        }
        EXPECT_EQ(rows > 0, bus.decoded) << "decoded rows";
    }
}

// A filter shows only some samples: the labels still follow the listing's cells of the samples shown.
TEST(WaveformLabels, UnderAFilterLabelsFollowTheSamplesShown) {
    BusTrace t(kBuses[0]);
    trace::CVantorDoc& doc = *t.doc;
    // Only address phases pass.
    for (auto& signal : doc.FilterPattern()) {
        if (signal->dataIndex == 95) {
            signal->SetDataBit(0, true);
            signal->SetMaskBit(0, true);
        }
    }
    doc.ApplyFilter(0);
    ASSERT_TRUE(doc.IsFiltered());
    ASSERT_GT(doc.LineCount(), 100);
    const trace::TraceViewSource source(doc, false);
    const trace::ListingContext context = source.MakeListingContext();
    const trace::ListingContext listing = doc.MakeListingContext(doc.StateList(), false);
    for (const auto& row : doc.WaveformList()) {
        if (!row->IsDecoded() || row->EffectiveHeight() <= 0)
            continue;
        const signals::SignalDef* column = StateColumn(doc.StateList(), trace::ListingColumnTitle(*row));
        ASSERT_NE(column, nullptr);
        for (int zoom : {20, -3}) {
            const wf::SpanScan scan(source.Changes(), MakeAxis(zoom, 10, 0, source.LineCount()));
            for (const wf::RowLabel& label : wf::ScanBus(scan, context, *row, kMinLabel).labels)
                for (std::int32_t line = label.firstLine; line < label.endLine; ++line)
                    ASSERT_EQ(label.text,
                              trace::ListingValueText(listing, *column, source.SampleOfLine(line)))
                        << trace::ListingColumnTitle(*row) << " line " << line;
        }
    }
}

// A label is centred on its whole run, so it moves with the trace when the view scrolls by a pixel, and
// stays inside the run's part on screen when the run reaches past an edge.
TEST(WaveformLabels, LabelsMoveWithTheTrace) {
    const struct {
        std::int64_t x0, x1;
        int left, right, width, expected;
    } cases[] = {
        {200, 300, 200, 300, 40, 230},    // centred
        {199, 299, 199, 299, 40, 229},    // one pixel on: one pixel on
        {-500, 300, 126, 300, 40, 127},   // the centre lies off screen: at the screen's left edge
        {100, 400, 126, 400, 40, 230},    // cut on the left, centre on screen: stays centred
        {200, 5000, 200, 1126, 40, 1085}, // the centre lies past the right edge
        {200, 230, 200, 230, 40, 201},    // wider than the run: from its left edge, for elision
    };
    for (const auto& c : cases) {
        wf::RowLabel label;
        label.x0 = c.x0;
        label.x1 = c.x1;
        label.left = c.left;
        label.right = c.right;
        EXPECT_EQ(wf::LabelLeft(label, c.width), c.expected) << c.x0 << ".." << c.x1;
    }

    // In a real trace: a pixel's scroll moves every label that is whole on screen by that pixel.
    BusTrace t(kBuses[0]);
    const trace::TraceViewSource source(*t.doc, false);
    const trace::ListingContext context = source.MakeListingContext();
    const signals::SignalDef* data = nullptr;
    for (const auto& row : t.doc->WaveformList())
        if (row->IsDecoded() && trace::ListingColumnTitle(*row) == "DATA32")
            data = row.get();
    ASSERT_NE(data, nullptr);
    wf::Axis axis = MakeAxis(20, 1990, 0, source.LineCount());
    const wf::BusRow before = wf::ScanBus(wf::SpanScan(source.Changes(), axis), context, *data, kMinLabel);
    axis.StepRight();
    const wf::BusRow after = wf::ScanBus(wf::SpanScan(source.Changes(), axis), context, *data, kMinLabel);
    int moved = 0;
    for (const wf::RowLabel& a : before.labels) {
        for (const wf::RowLabel& b : after.labels) {
            if (a.firstLine != b.firstLine || a.x0 <= kTraceLeft + 1 || a.x1 >= axis.TraceRight() - 1)
                continue;
            EXPECT_EQ(wf::LabelLeft(b, 40), wf::LabelLeft(a, 40) - 1) << "line " << a.firstLine;
            ++moved;
        }
    }
    EXPECT_GT(moved, 5);
}

} // namespace
