#include "display/ui/WaveformPane.h"

#include "display/ColumnSelection.h"
#include "display/WaveformRuler.h"
#include "display/WaveformScan.h"
#include "display/WaveformText.h"
#include "display/ui/PaneStyle.h"

#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "signals/SignalDef.h"
#include "signals/SignalList.h"
#include "signals/SignalListEditing.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDryRun.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace display::ui {

namespace wf = display::waveform;

namespace {

constexpr int kTickHeight = 7;
constexpr int kMinorTickHeight = 3;
constexpr int kGlyphWidth = 6;
// Pixels kept free above the high level and below the low level, so that traces of neighbouring
// rows do not touch.
constexpr int kLevelInset = 2;

// Try on Saved Trace's marks over the trace area: a dashed line with "Ln" where level n was entered, and
// a strip along the bottom under the samples the Store conditions keep.
void DrawTryMarks(QPainter& p, const trace::TraceViewSource& source, const wf::Axis& axis, int h) {
    const trace::TraceDryRun* tried = source.IsPowerZoom() ? nullptr : source.Document().TryMarks();
    if (tried == nullptr || axis.lineCount <= 0)
        return;
    const QColor entry(0, 0, 170);
    p.setPen(QPen(entry, 1, Qt::DashLine));
    for (const trace::TraceDryRun::LevelEntry& e : tried->entries) {
        const std::int32_t line = source.IsShown(e.sample) ? source.LineOfSample(e.sample) : -1;
        if (!axis.ShowsLine(line))
            continue;
        const int x = static_cast<int>(axis.XOfLine(line));
        p.drawLine(x, wf::kHeaderHeight, x, h);
        p.drawText(x + 2, wf::kHeaderHeight + 12, QString("L%1").arg(e.level + 1));
    }
    const QColor stored(0, 150, 0);
    for (int x = axis.traceLeft; x < axis.TraceRight(); ++x) {
        const std::int32_t line = axis.LineAt(x);
        if (line >= 0 && tried->Stored(source.SampleOfLine(line)))
            p.fillRect(x, h - 4, 1, 3, stored);
    }
}

// Light falls from the top left: a raised cell has white top and left edges and dark bottom and
// right ones, and a sunken cell swaps the two colours.
void RaisedEdge(QPainter& p, const QRect& r, bool sunken) {
    p.setPen(sunken ? Qt::darkGray : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? Qt::white : Qt::darkGray);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

WaveformPane::WaveformPane(platform::Profile* profile, QWidget* parent)
    : QWidget(parent), profile(profile), valueFont(ValueFont()), labelFont(ArialFont(10, false)),
      titleFont(ArialFont(13, true)), nameFont(ArialFont(12, true)), rulerFont(ArialFont(10, false)) {
    // Kept at 1 or more, so a font that reports no width for the digit cannot give a zero
    // character width.
    charWidth = std::max(1, QFontMetrics(valueFont).horizontalAdvance('0'));
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not change the cursor over column and row edges.
    setMouseTracking(true);
    // paintEvent covers the widget with the image, so Qt need not erase the background first,
    // which avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    LoadColours();
}

// The anchor points at a signal of the previous list, so it is dropped before the new source is
// used. Sync then fits the kept scroll position to the new trace and list.
void WaveformPane::Attach(const trace::TraceViewSource& from) {
    source = from;
    anchor = nullptr;
    Sync(width(), height());
    Redraw();
}

signals::SignalList* WaveformPane::List() const {
    // Null until a source is attached; callers test for this.
    return source ? &source->List() : nullptr;
}

signals::SignalDef* WaveformPane::SignalAt(int index) const {
    signals::SignalList* list = List();
    // Hit-test results are passed in unchecked, so an index outside the list has to come back as
    // null here.
    if (!list || index < 0 || index >= static_cast<int>(list->Size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// Compares addresses, not names, so two signals with the same name stay distinct. Gives -1 without
// a source or when the signal is not in the list.
int WaveformPane::SignalIndexOf(const signals::SignalDef* signal) const {
    signals::SignalList* list = List();
    if (!list)
        return -1;
    for (std::size_t i = 0; i < list->Size(); ++i)
        if (&(*list)[i] == signal)
            return static_cast<int>(i);
    return -1;
}

// Works on a copy of `axis`, so const queries can ask for current geometry without changing the
// stored scroll position.
wf::Axis WaveformPane::AxisFor(int w) const {
    wf::Axis a = axis;
    // The extra pixel is the separator line: with a name width of 100 and a value width of 80 the
    // line is at x = 180 and traces start at 181.
    a.traceLeft = nameWidth + valueWidth + 1;
    a.traceWidth = wf::TraceWidth(w, nameWidth, valueWidth);
    a.lineCount = source ? source->LineCount() : 0;
    // A filter or a new capture may have shortened the trace under the span.
    if (a.firstLine > a.MaxFirstLine())
        a.ScrollToLine(a.MaxFirstLine());
    // A pixel offset is kept only at positive zooms; at zero or negative ones the span starts
    // exactly on `firstLine`.
    if (a.zoom <= 0)
        a.pixelOffset = 0;
    return a;
}

// Rebuilds the heights from the list on each call, so added, removed, hidden or resized signals
// are picked up without notification. The stored scroll position is then made to fit them.
wf::Rows WaveformPane::RowsFor(int h) const {
    wf::Rows r = rows;
    r.heights.clear();
    if (signals::SignalList* list = List())
        for (auto& signal : *list)
            r.heights.push_back(signal->EffectiveHeight());
    r.clientHeight = h;
    const int n = static_cast<int>(r.heights.size());
    // When the list has shrunk above the scroll position, the last row becomes the first one
    // shown: with 5 signals left, a `firstSignal` of 7 becomes 4. An empty list gives 0.
    if (r.firstSignal >= n)
        r.firstSignal = std::max(0, n - 1), r.signalOffset = 0;
    // The offset must stay inside the first row, or that row would be scrolled away completely.
    // The lower bound of 1 lets a row of height 0 keep an offset of 0 only.
    if (r.firstSignal >= 0 && r.firstSignal < n &&
        r.signalOffset >= std::max(1, r.heights[static_cast<std::size_t>(r.firstSignal)]))
        r.signalOffset = 0;
    return r;
}

// Stores the adjusted geometry. Code that reads `axis` or `rows` directly depends on the last size
// passed here.
void WaveformPane::Sync(int w, int h) {
    axis = AxisFor(w);
    rows = RowsFor(h);
}

wf::Axis WaveformPane::AxisNow() const {
    return AxisFor(width());
}

wf::Rows WaveformPane::RowsNow() const {
    return RowsFor(height());
}

// Calls `visit` with list index, top and height for rows from the first shown one down to the
// bottom of the area. It reads the stored `rows`, so Sync must have run for the same height. Rows
// of height 0 are skipped but keep their index, so the alternate colouring follows list positions,
// not visible ones.
template <typename Visit> void WaveformPane::ForEachRow(int h, Visit&& visit) const {
    int top = rows.RowTop(rows.firstSignal);
    for (int i = std::max(rows.firstSignal, 0); i < static_cast<int>(rows.heights.size()) && top <= h; ++i) {
        const int rh = rows.heights[static_cast<std::size_t>(i)];
        if (rh <= 0)
            continue;
        visit(i, top, rh);
        // One pixel separates the rows: heights 20, 0 and 30 starting at 40 give tops of 40 and
        // 61, and the next row would start at 92.
        top += rh + 1;
    }
}

// Syncing first lets the change work on the widget's current size and line count. The redraw syncs
// again, which brings a position that went too far back into range.
template <typename Change> void WaveformPane::Move(Change&& change) {
    Sync(width(), height());
    change();
    Redraw();
}

// Keeps the first line in place, apart from the clamp in Sync, whereas ZoomAbout takes an anchor
// position. Zoom 0 is not a valid value and is ignored. Names and values do not depend on the
// zoom, so only the traces are redrawn.
void WaveformPane::SetZoom(int zoom) {
    if (zoom == 0 || zoom > wf::kMaxZoom || zoom == axis.zoom)
        return;
    axis.zoom = zoom;
    axis.pixelOffset = 0;
    Sync(width(), height());
    RedrawTraces();
}

void WaveformPane::ZoomAbout(int zoom, int anchorX) {
    if (zoom == 0 || zoom > wf::kMaxZoom || zoom == axis.zoom)
        return;
    Move([this, zoom, anchorX] { axis.ZoomAbout(zoom, anchorX); });
}

// Marker 1 is the anchor while it is on screen; otherwise it is the middle of the trace area, for
// example 181 + 600 / 2 = 481.
int WaveformPane::ZoomAnchorX() const {
    const wf::Axis now = AxisNow();
    if (source) {
        const std::int32_t marker = source->MarkerLine(1);
        if (now.ShowsLine(marker))
            return static_cast<int>(now.XOfLine(marker));
    }
    return now.traceLeft + now.traceWidth / 2;
}

void WaveformPane::ZoomToFit() {
    Move([this] { axis.Fit(); });
}

// Depends on the current line count and trace width, so the result changes with a new capture, a
// filter or a resize.
int WaveformPane::ZoomOutLimit() const {
    const wf::Axis now = AxisNow();
    return wf::OutLimit(now.lineCount, now.traceWidth);
}

std::int32_t WaveformPane::VisibleSamples() const {
    return wf::VisibleSamples(wf::TraceWidth(width(), nameWidth, valueWidth), axis.zoom);
}

// Falls back to 0 when there is no source, the first line lies past the end, or the line has no
// sample. LastVisibleSample reports such cases as -1 instead.
std::int32_t WaveformPane::FirstSample() const {
    if (!source || axis.firstLine >= source->LineCount())
        return 0;
    const std::int32_t sample = source->SampleOfLine(axis.firstLine);
    return sample < 0 ? 0 : sample;
}

std::int32_t WaveformPane::LastVisibleSample() const {
    if (!source)
        return -1;
    const std::int32_t line = AxisNow().LastVisibleLine();
    return line < 0 ? -1 : source->SampleOfLine(line);
}

bool WaveformPane::CanScrollHorizontally() const {
    return source && AxisNow().CanScroll();
}

void WaveformPane::ScrollToSample(std::int32_t sample) {
    Move([this, sample] {
        // A sample outside the trace leaves the position alone. The sample number is converted to
        // a display line first, because the axis counts lines and a filter can make the two
        // differ.
        if (source && sample >= 0 && sample < source->SampleCount())
            axis.ScrollToLine(source->LineOfSample(sample));
    });
}

void WaveformPane::PageRight() {
    Move([this] { axis.PageRight(); });
}
void WaveformPane::PageLeft() {
    Move([this] { axis.PageLeft(); });
}
// The steps share one Move, so any number of them costs a single redraw.
void WaveformPane::StepRight(int times) {
    Move([this, times] {
        for (int i = 0; i < times; ++i)
            axis.StepRight();
    });
}
void WaveformPane::StepLeft(int times) {
    Move([this, times] {
        for (int i = 0; i < times; ++i)
            axis.StepLeft();
    });
}

void WaveformPane::ScrollByPixels(int dx) {
    Move([this, dx] { axis.ScrollByPixels(dx); });
}

void WaveformPane::PageDown() {
    Move([this] { rows.PageDown(); });
}
void WaveformPane::PageUp() {
    Move([this] { rows.PageUp(); });
}
void WaveformPane::StepDown() {
    Move([this] { rows.StepDown(); });
}
void WaveformPane::StepUp() {
    Move([this] { rows.StepUp(); });
}

bool WaveformPane::CanScrollVertically() const {
    return RowsNow().CanScroll();
}

int WaveformPane::TotalRowHeight() const {
    return RowsNow().TotalHeight();
}

int WaveformPane::RowScrollPosition() const {
    return RowsNow().ScrollPosition();
}

void WaveformPane::SetRowScrollPosition(int position) {
    Move([this, position] { rows.SetScrollPosition(position); });
}

// Reloads the settings and tells whether something this pane draws with has changed, which
// paintEvent uses to decide on a full redraw. Without a profile the current colours stay and the
// answer is false.
bool WaveformPane::LoadColours() {
    if (!profile)
        return false;
    const signals::DisplaySettings now = signals::DisplaySettings::Load(*profile);
    const bool samples =
        profile->GetInt(platform::keys::kDisplay, platform::keys::kRulerSampleNumbers, 0) != 0;
    const bool changed = samples != rulerSamples || now.waveformBackground != colours.waveformBackground ||
                         now.waveformAlternate != colours.waveformAlternate ||
                         now.waveformAlternateBackground != colours.waveformAlternateBackground ||
                         now.waveformTrigger != colours.waveformTrigger ||
                         now.waveformMarker1 != colours.waveformMarker1 ||
                         now.waveformMarker2 != colours.waveformMarker2;
    colours = now;
    rulerSamples = samples;
    return changed;
}

// Draws all three parts into the image. With `copyToScreen` false no paint event is requested,
// which callers inside paint and resize handling need.
void WaveformPane::Redraw(bool copyToScreen) {
    LoadColours();
    // The image is at least 1 x 1, because QPainter cannot draw on a null image and an empty
    // widget would otherwise produce one.
    if (image.size() != size() || image.isNull())
        image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    Draw(image, kAll);
    if (copyToScreen)
        update();
}

void WaveformPane::RedrawParts(int parts) {
    // A partial draw relies on the other parts already being in the image. After a size change
    // they are not, so everything is drawn.
    if (image.size() != size() || image.isNull()) {
        Redraw();
        return;
    }
    LoadColours();
    Draw(image, parts);
    update();
}

void WaveformPane::RedrawTraces() {
    RedrawParts(kTraces);
}
void WaveformPane::RedrawNames() {
    RedrawParts(kNames);
}
void WaveformPane::RedrawValues() {
    RedrawParts(kValues);
}

// Draws into the caller's image at that image's size and leaves the pane's own image untouched.
void WaveformPane::Render(QImage& target) {
    LoadColours();
    Draw(target, kAll);
    // The pane's own geometry follows its widget, not the image drawn here.
    Sync(width(), height());
}

void WaveformPane::Draw(QImage& target, int parts) {
    Sync(target.width(), target.height());
    QPainter p(&target);
    Paint(p, target.width(), target.height(), parts);
}

QColor WaveformPane::Ink(std::uint32_t colour) const {
    return printing ? QColor(Qt::black) : ColourOf(colour);
}

void WaveformPane::Fill(QPainter& p, const QRect& area, const QColor& colour) const {
    if (!printing)
        p.fillRect(area, colour);
}

void WaveformPane::PrintPage(QPainter& p, int w, int h, const PrintSpan& span) {
    const wf::Axis shownAxis = axis;
    const wf::Rows shownRows = rows;
    printing = true;
    Sync(w, h);
    // The page's lines fill its trace area; the lines after them and the signals of later pages stay off it.
    axis.lineCount = std::min(axis.lineCount, span.lastLine + 1);
    axis.zoom = wf::FitZoom(std::int64_t{span.lastLine} - span.firstLine + 1, axis.traceWidth);
    axis.firstLine = span.firstLine;
    axis.pixelOffset = 0;
    rows.firstSignal = span.firstSignal;
    rows.signalOffset = 0;
    for (std::size_t i = span.endSignal; i < rows.heights.size(); ++i)
        rows.heights[i] = 0;
    p.save();
    p.setClipRect(0, 0, w, h);
    Paint(p, w, h, kAll);
    p.restore();
    printing = false;
    axis = shownAxis;
    rows = shownRows;
}

void WaveformPane::Paint(QPainter& p, int w, int h, int parts) {
    const trace::ListingContext context =
        source && (parts & (kTraces | kValues)) ? source->MakeListingContext() : trace::ListingContext{};
    const QColor back = ColourOf(colours.waveformBackground);
    if (parts & kNames) {
        Fill(p, QRect(0, 0, nameWidth, h), back);
        DrawNames(p, h);
    }
    if (parts & kValues) {
        Fill(p, QRect(nameWidth, 0, valueWidth, h), back);
        DrawValues(p, context, h);
    }
    if (parts & kTraces) {
        Fill(p, QRect(axis.traceLeft - 1, 0, std::max(0, w - axis.traceLeft + 1), h), back);
        DrawHeader(p, context, w);
        p.save();
        p.setClipRect(axis.traceLeft, wf::kHeaderHeight, std::max(0, w - axis.traceLeft),
                      std::max(0, h - wf::kHeaderHeight));
        DrawTraces(p, context, w, h);
        DrawMarkers(p, h);
        if (source)
            DrawTryMarks(p, *source, axis, h);
        p.restore();
    }
    // The header's bottom line and the column edges.
    p.setPen(Qt::black);
    p.drawLine(0, wf::kHeaderHeight - 1, w, wf::kHeaderHeight - 1);
    p.drawLine(nameWidth, 0, nameWidth, h);
    p.drawLine(nameWidth + valueWidth, 0, nameWidth + valueWidth, h);
}

void WaveformPane::DrawHeader(QPainter& p, const trace::ListingContext& context, int w) {
    const int bottom = wf::kHeaderHeight - 1;
    const int right = std::min(w, axis.TraceRight());
    if (source && axis.lineCount > 0) {
        // The ruler: round numbers of samples from the trigger, labelled with their time or number.
        const QFontMetrics metrics(rulerFont);
        const int spacing = metrics.horizontalAdvance("-888.888us") + 16;
        const std::int32_t triggerLine = source->MarkerLine(0);
        const wf::Ruler ruler = wf::MakeRuler(axis, triggerLine >= 0 ? triggerLine : 0, spacing);
        QVector<QLine> ticks;
        for (int x : ruler.minor)
            ticks.push_back(QLine(x, bottom - kMinorTickHeight, x, bottom));
        for (const wf::RulerMark& mark : ruler.major)
            ticks.push_back(QLine(mark.x, bottom - kTickHeight, mark.x, bottom));
        p.setPen(Qt::black);
        p.drawLines(ticks);
        p.setFont(rulerFont);
        for (const wf::RulerMark& mark : ruler.major) {
            const std::int32_t sample = source->SampleOfLine(mark.line);
            if (sample < 0)
                continue;
            const QString text = QString::fromStdString(wf::RulerLabel(context, sample, rulerSamples));
            const int width = metrics.horizontalAdvance(text);
            if (mark.x + 2 + width > right)
                continue;
            p.drawText(QRect(mark.x + 2, 0, width + 1, bottom - 1), Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    if (!source)
        return;
    // Glyphs of the trigger and the markers on screen.
    const std::uint32_t colour[3] = {colours.waveformTrigger, colours.waveformMarker1,
                                     colours.waveformMarker2};
    const int half = kGlyphWidth / 2;
    for (int i = 0; i < 3; ++i) {
        const std::int32_t line = source->MarkerLine(i);
        if (!axis.ShowsLine(line))
            continue;
        const int x = static_cast<int>(axis.XOfLine(line));
        const QColor c = Ink(colour[i]);
        p.setPen(c);
        p.setBrush(c);
        if (i == 0) {
            p.fillRect(x - half, 1, kGlyphWidth + 1, 2, c);
            p.fillRect(x, 1, 1, kGlyphWidth + 2, c);
        } else if (i == 1) {
            p.fillRect(x - half, 2, kGlyphWidth, kGlyphWidth, c);
        } else {
            const QPoint tri[3] = {{x, 1}, {x - half, 1 + kGlyphWidth}, {x + half, 1 + kGlyphWidth}};
            p.drawPolygon(tri, 3);
        }
        p.setBrush(Qt::NoBrush);
    }
    // The line between the markers and the time from marker 1 to marker 2.
    const wf::MarkerSpan span = wf::MarkerSpanFor(axis, source->MarkerLine(1), source->MarkerLine(2));
    if (!span.drawn)
        return;
    const int mid = wf::kHeaderHeight / 2 - 1;
    p.setPen(Qt::black);
    p.drawLine(span.left, mid, span.right, mid);
    const QString text = QString::fromStdString(source->ElapsedText(source->Marker(1), source->Marker(2)));
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(labelFont);
    const int textWidth = metrics.horizontalAdvance(text);
    const int headerWidth = right - axis.traceLeft;
    if (!wf::TimeTextFits(textWidth, headerWidth))
        return;
    const QRect box((span.left + span.right - textWidth) / 2 - 2, 0, textWidth + 4, wf::kHeaderHeight - 1);
    const QRect inside = box.translated(
        std::clamp(axis.traceLeft - box.left(), 0, headerWidth) - std::max(0, box.right() - right + 1), 0);
    Fill(p, inside, ColourOf(colours.waveformBackground));
    p.setFont(labelFont);
    p.drawText(inside, Qt::AlignCenter, text);
}

void WaveformPane::DrawMarkers(QPainter& p, int h) {
    if (!source)
        return;
    const std::uint32_t colour[3] = {colours.waveformTrigger, colours.waveformMarker1,
                                     colours.waveformMarker2};
    for (int i = 0; i < 3; ++i) {
        const std::int32_t line = source->MarkerLine(i);
        if (!axis.ShowsLine(line))
            continue;
        const int x = static_cast<int>(axis.XOfLine(line));
        p.setPen(printing ? QPen(Qt::black, 0, i == 0 ? Qt::SolidLine : Qt::DashLine)
                          : QPen(ColourOf(colour[i])));
        p.drawLine(x, wf::kHeaderHeight, x, h);
    }
}

void WaveformPane::DrawTraces(QPainter& p, const trace::ListingContext& context, int w, int h) {
    tracesDrawn = false;
    signals::SignalList* list = List();
    if (!source || !list)
        return;
    // Row backgrounds first, so the alternate colour shows under a row that has no data yet.
    ForEachRow(h, [&](int i, int top, int rh) {
        if ((i & 1) && colours.waveformAlternate)
            Fill(p, QRect(axis.traceLeft, top, w - axis.traceLeft, rh),
                 ColourOf(colours.WaveformRowBackground(i)));
    });
    const std::int32_t last = axis.LastVisibleLine();
    if (last < 0)
        return;
    const trace::TraceViewSource& src = *source;
    const std::int32_t missing = src.FirstMissingSample(axis.firstLine, last);
    if (missing >= 0) {
        src.RequestSample(missing);
        return;
    }
    const std::int32_t before = axis.firstLine > 0 ? src.SampleOfLine(axis.firstLine - 1) : -1;
    const wf::SpanScan scan(src.Changes(), axis, before >= 0 && src.IsLoaded(before));
    if (scan.Columns().empty())
        return;
    tracesDrawn = true;
    ForEachRow(h, [&](int i, int top, int rh) {
        const signals::SignalDef& signal = (*list)[static_cast<std::size_t>(i)];
        if (signal.NumSamples() == 0 || top + rh < wf::kHeaderHeight)
            return;
        const int high = top + kLevelInset;
        const int low = top + rh - 1 - kLevelInset;
        if (signal.IsStart() || signal.IsDecoded())
            DrawBus(p, scan, context, signal, high, low);
        else
            DrawSingle(p, scan, context, signal, high, low);
    });
}

namespace {

// Edges of neighbouring pixel columns merge into one filled block: a busy signal at a compressed zoom
// changes in almost every column, and one rectangle draws faster than hundreds of lines.
void FillEdges(QPainter& p, const std::vector<int>& edges, int high, int low, const QColor& colour) {
    std::size_t i = 0;
    while (i < edges.size()) {
        const int start = edges[i];
        int end = start;
        // Needs ascending positions. Edges at 5, 6, 7 and 12 become one block 3 pixels wide at 5
        // and one a single pixel wide at 12.
        while (++i < edges.size() && edges[i] <= end + 1)
            end = edges[i];
        p.fillRect(QRect(start, high, end - start + 1, low - high + 1), colour);
    }
}

} // namespace

void WaveformPane::DrawSingle(QPainter& p, const wf::SpanScan& scan, const trace::ListingContext& context,
                              const signals::SignalDef& signal, int high, int low) {
    const wf::SingleRow row = wf::ScanSingle(scan, context, signal);
    QVector<QLine> levels;
    levels.reserve(static_cast<qsizetype>(row.levels.size()));
    for (const wf::LevelSegment& s : row.levels)
        levels.push_back(QLine(s.x0, s.high ? high : low, s.x1, s.high ? high : low));
    const QColor colour = Ink(signal.color);
    p.setPen(colour);
    p.drawLines(levels);
    FillEdges(p, row.edges, high, low, colour);
}

void WaveformPane::DrawBus(QPainter& p, const wf::SpanScan& scan, const trace::ListingContext& context,
                           const signals::SignalDef& signal, int high, int low) {
    // Value labels go on runs wide enough to hold at least the ellipsis.
    const QFontMetrics metrics(labelFont);
    const int minPixels = metrics.horizontalAdvance(QString::fromUtf8("\u2026")) + 2;
    const wf::BusRow row = wf::ScanBus(scan, context, signal, minPixels);
    if (!row.drawn)
        return;
    const QColor colour = Ink(signal.color);
    p.setPen(colour);
    const QLine rails[2] = {QLine(axis.traceLeft, high, row.railEnd, high),
                            QLine(axis.traceLeft, low, row.railEnd, low)};
    p.drawLines(rails, 2);
    FillEdges(p, row.edges, high, low, colour);
    p.setFont(labelFont);
    for (const wf::RowLabel& label : row.labels) {
        const int room = label.right - label.left - 2;
        const QString text = metrics.elidedText(QString::fromStdString(label.text), Qt::ElideRight, room);
        if (text.isEmpty())
            continue;
        const int width = std::min(room, metrics.horizontalAdvance(text));
        const QRect box(wf::LabelLeft(label, width), high, width, low - high);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
}

void WaveformPane::DrawNames(QPainter& p, int h) {
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, nameWidth, wf::kHeaderHeight - 1), Qt::AlignCenter, "Signal");
    signals::SignalList* list = List();
    if (!list)
        return;
    p.save();
    p.setClipRect(0, wf::kHeaderHeight, nameWidth, std::max(0, h - wf::kHeaderHeight));
    p.setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    ForEachRow(h, [&](int i, int top, int rh) {
        const signals::SignalDef& signal = (*list)[static_cast<std::size_t>(i)];
        const QRect cell(0, top, nameWidth - 1, rh);
        if (printing) {
            p.setPen(Qt::black);
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        } else {
            p.fillRect(cell, signal.selected ? QColor(Qt::white) : ColourOf(colours.waveformBackground));
            RaisedEdge(p, cell, signal.selected);
        }
        const QString name = QString::fromStdString(signal.grouped ? signal.groupName : signal.name);
        p.setPen(Qt::black);
        const QRect inner = cell.adjusted(3, 0, -3, 0);
        p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                   metrics.elidedText(name, Qt::ElideRight, inner.width()));
    });
    p.restore();
}

void WaveformPane::DrawValues(QPainter& p, const trace::ListingContext& context, int h) {
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRect(nameWidth, 0, valueWidth, wf::kHeaderHeight - 1), Qt::AlignCenter, "Value");
    signals::SignalList* list = List();
    if (!list || !source)
        return;
    const std::int32_t marker1 = source->Marker(1);
    const bool showValues = marker1 >= 0 && marker1 < source->SampleCount() && source->IsLoaded(marker1);
    p.save();
    p.setClipRect(nameWidth + 1, wf::kHeaderHeight, std::max(0, valueWidth - 1),
                  std::max(0, h - wf::kHeaderHeight));
    p.setFont(valueFont);
    const QFontMetrics metrics(valueFont);
    ForEachRow(h, [&](int i, int top, int rh) {
        const QRect cell(nameWidth + 1, top, valueWidth - 1, rh);
        if ((i & 1) && colours.waveformAlternate)
            Fill(p, cell, ColourOf(colours.WaveformRowBackground(i)));
        if (!showValues)
            return;
        const signals::SignalDef& signal = (*list)[static_cast<std::size_t>(i)];
        const std::string text = wf::ValueColumnText(context, signal, marker1);
        if (text.empty())
            return;
        p.setPen(Ink(signal.color));
        p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                   metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, cell.width() - 4));
    });
    p.restore();
}

void WaveformPane::paintEvent(QPaintEvent*) {
    // Changed colour settings take effect at the next repaint, without a notification. The redraw
    // must not call update() here, as that would schedule another paint from inside this one.
    if (LoadColours() || image.size() != size())
        Redraw(false);
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void WaveformPane::resizeEvent(QResizeEvent*) {
    image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // Qt sends a visible widget a paint event after a resize, so filling the image is enough.
    Redraw(false);
}

void WaveformPane::mousePressEvent(QMouseEvent* event) {
    if (!source)
        return;
    // Hit testing reads `rows` and `axis`, so they must match the current widget and list before
    // the position is interpreted.
    Sync(width(), height());
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    const wf::PaneHit hit = wf::HitTest(x, y, nameWidth, valueWidth, rows);
    signals::SignalDef* signal = SignalAt(hit.signal);
    signals::SignalList& list = *List();
    // Tested before the area under the pointer, so panning can start anywhere in the pane,
    // including the name and value columns.
    if (event->button() == Qt::MiddleButton) {
        // A middle-button drag pans the trace and the rows, as in the common waveform viewers.
        drag = Drag::Pan;
        panFrom = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (hit.kind == wf::PaneHit::Trace) {
        if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
            return;
        // The left button places marker 1 and the right one marker 2. The marker's current
        // position goes into ToggledMarker as well, so the result depends on where it already is.
        // A click that hits no sample changes nothing.
        const int marker = event->button() == Qt::LeftButton ? 1 : 2;
        const std::int32_t line = axis.LineAt(x);
        const std::int32_t sample = line >= 0 ? source->SampleOfLine(line) : -1;
        if (sample >= 0)
            source->SetMarker(marker, wf::ToggledMarker(source->Marker(marker), sample));
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Selects the signal on press, before the release asks for its menu. A signal that is
        // already selected is left alone, so a selection of several survives the right click.
        if (hit.kind == wf::PaneHit::Name && signal && !signal->selected) {
            display::SelectColumn(list, *signal, false, false, anchor);
            RedrawNames();
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    switch (hit.kind) {
    case wf::PaneHit::NameEdge:
        drag = Drag::NameColumn;
        break;
    case wf::PaneHit::ValueEdge:
        drag = Drag::ValueColumn;
        break;
    case wf::PaneHit::RowEdge:
        if (signal) {
            // The row's top is stored once, and the height then follows from the distance between
            // the pointer and that fixed position.
            drag = Drag::RowHeight, dragSignal = signal, dragTop = rows.RowTop(hit.signal);
        }
        break;
    case wf::PaneHit::Name: {
        if (!signal)
            break;
        const bool toggle = event->modifiers() & Qt::ControlModifier;
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        display::SelectColumn(list, *signal, toggle, extend, anchor);
        // Only a plain click can begin a move; with Ctrl or Shift held the click just changes the
        // selection.
        if (!toggle && !extend) {
            drag = Drag::MoveSignal, dragSignal = signal;
            setCursor(Qt::DragMoveCursor);
        }
        RedrawNames();
        break;
    }
    default:
        break;
    }
}

// Runs during drags and, because of mouse tracking, also while no button is held, when it only
// chooses the cursor.
void WaveformPane::mouseMoveEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    switch (drag) {
    case Drag::NameColumn:
        nameWidth = wf::DraggedColumnWidth(x, 0, nameWidth, valueWidth, width(), MinWidth());
        Redraw();
        Q_EMIT LayoutChanged();
        return;
    case Drag::ValueColumn:
        valueWidth = wf::DraggedColumnWidth(x, nameWidth, valueWidth, nameWidth, width(), MinWidth());
        Redraw();
        Q_EMIT LayoutChanged();
        return;
    case Drag::RowHeight:
        if (dragSignal) {
            // The height is stored in the signal itself, and the next Sync takes it from there
            // into the row layout.
            dragSignal->height = wf::DraggedRowHeight(y, dragTop);
            Redraw();
            Q_EMIT LayoutChanged();
        }
        return;
    case Drag::MoveSignal:
        // The order of the list changes on release only, so nothing is redrawn while the signal is
        // being dragged.
        return;
    case Drag::Pan: {
        const QPoint now = event->position().toPoint();
        const QPoint delta = now - panFrom;
        // Moved along with each event, so every step applies only the distance since the last one.
        panFrom = now;
        Move([this, delta] {
            axis.ScrollByPixels(delta.x());
            // The sign is reversed so that rows follow the pointer: dragging 10 pixels down takes
            // a scroll position of 50 to 40.
            rows.SetScrollPosition(rows.ScrollPosition() - delta.y());
        });
        Q_EMIT Panned();
        return;
    }
    case Drag::None:
        break;
    }
    Sync(width(), height());
    const wf::PaneHit hit = wf::HitTest(x, y, nameWidth, valueWidth, rows);
    if (hit.kind == wf::PaneHit::NameEdge || hit.kind == wf::PaneHit::ValueEdge)
        setCursor(Qt::SizeHorCursor);
    else if (hit.kind == wf::PaneHit::RowEdge)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void WaveformPane::mouseReleaseEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    Sync(width(), height());
    const wf::PaneHit hit = wf::HitTest(x, y, nameWidth, valueWidth, rows);
    // Each pan step has already redrawn the pane, so ending the drag only resets the state and
    // cursor.
    if (event->button() == Qt::MiddleButton && drag == Drag::Pan) {
        drag = Drag::None;
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (drag == Drag::MoveSignal && dragSignal && List()) {
            signals::SignalDef* target = hit.kind == wf::PaneHit::Name || hit.kind == wf::PaneHit::RowEdge
                                             ? SignalAt(hit.signal)
                                             : nullptr;
            // Releasing over the same signal changes no order, which is what makes a plain click a
            // mere selection. A release outside the name column gives no target and cancels the
            // move.
            if (target && target != dragSignal) {
                signals::Move(*List(), *dragSignal, target);
                Q_EMIT LayoutChanged();
            }
        }
        // Remembered before the state is cleared, because the final redraw, which also shows a
        // moved signal in its new place, is needed only after a drag.
        const bool wasDragging = drag != Drag::None;
        drag = Drag::None;
        dragSignal = nullptr;
        setCursor(Qt::ArrowCursor);
        if (wasDragging)
            Redraw();
    } else if (event->button() == Qt::RightButton && hit.kind == wf::PaneHit::Name) {
        // The menu request goes out on release, with the position in screen coordinates; below the
        // last signal there is none and nothing is emitted.
        if (signals::SignalDef* signal = SignalAt(hit.signal))
            Q_EMIT NameMenuRequested(signal, event->globalPosition().toPoint());
    }
}

} // namespace display::ui
