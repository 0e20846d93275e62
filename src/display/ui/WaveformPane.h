#pragma once

#include "display/WaveformGeometry.h"
#include "signals/DisplaySettings.h"
#include "trace/TraceViewSource.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Profile;
}
namespace signals {
class SignalDef;
class SignalList;
} // namespace signals

namespace display::waveform {
class SpanScan;
}

namespace display::ui {

// The waveform: one row per signal of the shown list along a horizontal sample axis, single bits as
// high and low lines, groups as two-rail buses with transitions and value labels, the trigger and the
// two markers as vertical lines with their glyphs in the header strip, and on the left a name column and
// a value column with each signal's value at marker 1.
//
// Only the span on screen is drawn, into an off-screen image that is copied to the screen in one
// piece. At compressed zoom levels each pixel column stands for |Zoom| samples and is drawn once: a
// single signal gets a vertical line where it changes inside the column, a bus a transition.
class WaveformPane : public QWidget {
    Q_OBJECT
public:
    explicit WaveformPane(platform::Profile* profile, QWidget* parent = nullptr);

    // Takes the document (through the view's source) and redraws.
    void Attach(const trace::TraceViewSource& source);
    const trace::TraceViewSource* Source() const { return source ? &*source : nullptr; }

    // Fill the image and, when asked, show it. The partial forms redraw the header strip with the
    // traces, the name column or the value column.
    void Redraw(bool copyToScreen = true);
    void RedrawTraces();
    void RedrawNames();
    void RedrawValues();
    // Draws the whole pane into `image` (its size decides the span), for printing-like uses and the
    // benchmarks.
    void Render(QImage& image);

    // What one printed page of the waveform shows: display lines first .. last across the trace area,
    // and the signals first .. end (one past the last) down.
    struct PrintSpan {
        std::int32_t firstLine = 0;
        std::int32_t lastLine = 0;
        int firstSignal = 0;
        std::size_t endSignal = 0;
    };
    // Draws the page into `p` over w x h pane units (the painter scales them to the printer), in black
    // without fills, leaving what the screen shows as it was.
    void PrintPage(QPainter& p, int w, int h, const PrintSpan& span);

    // The zoom: pixels per sample above 0, samples per pixel below.
    int Zoom() const { return axis.zoom; }
    // Sets the zoom, keeping the first line at the left edge.
    void SetZoom(int zoom);
    // Sets the zoom, keeping the point of the trace under `anchorX` in place.
    void ZoomAbout(int zoom, int anchorX);
    // Where the zoom commands zoom about: marker 1 while it is on screen, else the middle of the trace
    // area.
    int ZoomAnchorX() const;
    // The whole trace from its first line.
    void ZoomToFit();
    // How far out the zoom may go for the trace shown at the pane's width.
    int ZoomOutLimit() const;

    // The sample axis.
    std::int32_t VisibleSamples() const;
    std::int32_t FirstSample() const;
    std::int32_t FirstLine() const { return axis.firstLine; }
    int PixelOffset() const { return axis.pixelOffset; }
    std::int32_t LastVisibleSample() const;
    void ScrollToSample(std::int32_t sample);
    void PageRight();
    void PageLeft();
    // Steps of one pixel (of |Zoom| samples when compressed), drawn once at the end.
    void StepRight(int times = 1);
    void StepLeft(int times = 1);
    // Moves the trace by `dx` pixels (a drag to the right shows earlier samples).
    void ScrollByPixels(int dx);
    bool CanScrollHorizontally() const;

    // The signal rows.
    void PageDown();
    void PageUp();
    void StepDown();
    void StepUp();
    bool CanScrollVertically() const;
    int FirstSignal() const { return rows.firstSignal; }
    int SignalOffset() const { return rows.signalOffset; }
    // The vertical bar's range, position and a dragged position.
    int TotalRowHeight() const;
    int RowScrollPosition() const;
    void SetRowScrollPosition(int position);

    int NameWidth() const { return nameWidth; }
    int ValueWidth() const { return valueWidth; }
    int CharWidth() const { return charWidth; }
    int MinWidth() const { return 3 * charWidth; }
    // The x of the trace area's left edge and the geometry of the axis, for the tests.
    waveform::Axis AxisNow() const;
    waveform::Rows RowsNow() const;
    // Whether the last drawing drew the traces (not when a sample of the span had not arrived).
    bool TracesDrawn() const { return tracesDrawn; }

Q_SIGNALS:
    // The rows changed height or order, or the columns their width: the view updates its bars.
    void LayoutChanged();
    // A middle-button drag moved the trace or the rows: the view follows with its bars and the other
    // views.
    void Panned();
    // Right button released over a name: the signal popup menu for it.
    void NameMenuRequested(signals::SignalDef* signal, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, NameColumn, ValueColumn, RowHeight, MoveSignal, Pan };
    enum Part { kTraces = 1, kNames = 2, kValues = 4, kAll = 7 };

    signals::SignalList* List() const;
    // The axis and rows for a pane `width` x `height`: the stored position with what follows from the
    // pane's size, its columns and the document's lines and signals.
    waveform::Axis AxisFor(int width) const;
    waveform::Rows RowsFor(int height) const;
    void Sync(int width, int height);
    template <typename Change> void Move(Change&& change);
    // Calls visit(index, top, height) for each shown row from the first signal down to `height`.
    template <typename Visit> void ForEachRow(int height, Visit&& visit) const;
    void Draw(QImage& target, int parts);
    void Paint(QPainter& p, int width, int height, int parts);
    // The colour of a line or text (black on paper), and a fill (none on paper).
    QColor Ink(std::uint32_t colour) const;
    void Fill(QPainter& p, const QRect& area, const QColor& colour) const;
    void DrawHeader(QPainter& p, const trace::ListingContext& context, int width);
    void DrawMarkers(QPainter& p, int height);
    void DrawTraces(QPainter& p, const trace::ListingContext& context, int width, int height);
    void DrawSingle(QPainter& p, const waveform::SpanScan& scan, const trace::ListingContext& context,
                    const signals::SignalDef& signal, int high, int low);
    void DrawBus(QPainter& p, const waveform::SpanScan& scan, const trace::ListingContext& context,
                 const signals::SignalDef& signal, int high, int low);
    void DrawNames(QPainter& p, int height);
    void DrawValues(QPainter& p, const trace::ListingContext& context, int height);
    void RedrawParts(int parts);
    bool LoadColours();
    int SignalIndexOf(const signals::SignalDef* signal) const;
    signals::SignalDef* SignalAt(int index) const;

    platform::Profile* profile;
    std::optional<trace::TraceViewSource> source;
    waveform::Axis axis;
    waveform::Rows rows;
    int nameWidth = waveform::kDefaultNameWidth;
    int valueWidth = waveform::kDefaultValueWidth;
    int charWidth = 8;
    bool tracesDrawn = false;
    bool printing = false;
    signals::SignalDef* anchor = nullptr;
    Drag drag = Drag::None;
    signals::SignalDef* dragSignal = nullptr;
    int dragTop = 0;
    QPoint panFrom;
    signals::DisplaySettings colours;
    QFont valueFont;
    QFont labelFont;
    QFont titleFont;
    QFont nameFont;
    QFont rulerFont;
    bool rulerSamples = false; // the ruler counts samples instead of showing times
    QImage image;
};

} // namespace display::ui
