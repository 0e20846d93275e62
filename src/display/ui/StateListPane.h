#pragma once

#include "display/StateListGeometry.h"
#include "signals/DisplaySettings.h"
#include "signals/SignalDef.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {
class Profile;
}
namespace trace {
class CVantorDoc;
struct ListingContext;
} // namespace trace

namespace display::ui {

// The state listing: a header of column titles over one row per display line, the sample number on
// the left and the value of every shown signal of the document's State list in its column. Only the
// rows on screen are formatted, into an off-screen image that is copied to the screen in one piece.
// Clicks set the markers, the header selects, resizes and moves columns.
class StateListPane : public QWidget {
    Q_OBJECT
public:
    explicit StateListPane(platform::Profile* profile, QWidget* parent = nullptr);

    // Takes the document, sizes every shown column to its contents and redraws.
    void Attach(trace::CVantorDoc* doc);
    trace::CVantorDoc* Document() const { return doc; }
    // Fills the image from the document and, when asked, shows it.
    void Redraw(bool copyToScreen = true);
    // Draws the whole pane into `image` (its size decides how many rows).
    void Render(QImage& image);

    // Vertical movement over display lines.
    void PageDown();
    void PageUp();
    void LineDown();
    void LineUp();
    void ScrollToSample(std::int32_t sample);
    std::int32_t TopLine() const { return vertical.topLine; }
    std::int32_t TopSample() const { return topSample; }
    int VisibleRows() const;
    bool CanScrollVertically() const;
    std::int32_t LastVisibleSample() const;

    // Horizontal movement over the signal columns.
    void SetHorizontalOffset(int x);
    void PageRight();
    void PageLeft();
    void StepRight();
    void StepLeft();
    int HorizontalOffset() const { return horizontal.offset; }
    int TotalColumnWidth() const;
    int VisibleColumnWidth() const;
    bool CanScrollHorizontally() const;

    int SampleColumnWidth() const { return sampleColumnWidth; }
    int CharWidth() const { return charWidth; }
    int MinColumnWidth() const { return 3 * charWidth; }
    // The shown columns (effective width above 0) in list order.
    std::vector<signals::SignalDef*> Columns() const;
    // Auto width of one column: its title or the widest text it can show in this trace.
    void AutoSize(signals::SignalDef& signal);
    // The rows selected for Copy (display lines), made by a drag over the rows or a Shift+click.
    bool HasSelection() const { return !selection.Empty(); }
    std::int32_t SelectionFirstLine() const { return selection.First(); }
    std::int32_t SelectionLastLine() const { return selection.Last(); }
    void ClearSelection();

    // Widens (or narrows) the auto-sized columns that the user has not resized to the texts of the samples
    // that have arrived since; true when a width changed.
    bool RefitColumns();

Q_SIGNALS:
    // The user moved the listing (not used for marker clicks, which go through the document).
    void ColumnsChanged();
    // Right button released in the header over a column: the signal popup menu for it.
    void HeaderMenuRequested(signals::SignalDef* signal, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, SampleColumn, Column, MoveColumn };

    void SyncVertical();
    void SyncHorizontal();
    bool LoadColours();
    void DrawHeader(QPainter& p, int width);
    void DrawRows(QPainter& p, int width, int height);
    void SelectColumn(signals::SignalDef& column, Qt::KeyboardModifiers modifiers);
    signals::SignalDef* ColumnAt(int x, listing::HeaderHit* hit = nullptr) const;
    void ClickRow(int y, int marker);
    void PressRow(int y, Qt::KeyboardModifiers modifiers);
    // The display line of the row at `y`, kept inside the trace; -1 without lines.
    std::int32_t RowLineAt(int y) const;
    void AutoSize(signals::SignalDef& signal, const trace::ListingContext& context);
    int AutoWidthOf(const signals::SignalDef& signal, const trace::ListingContext& context) const;
    void FitSampleColumn();

    platform::Profile* profile;
    trace::CVantorDoc* doc = nullptr;
    listing::VerticalScroll vertical;
    listing::HorizontalScroll horizontal;
    std::int32_t topSample = 0;
    int sampleColumnWidth = 0;
    bool sampleColumnResized = false;
    listing::RowSelection selection;
    bool selecting = false; // the left button went down on a row and is held
    QColor selectionShade;
    // The width each column was last auto-sized to; a column whose width differs was resized by hand.
    std::unordered_map<const signals::SignalDef*, int> autoWidths;
    int charWidth = 8;
    signals::SignalDef* anchor = nullptr;
    Drag drag = Drag::None;
    signals::SignalDef* dragColumn = nullptr;
    int dragLeft = 0;
    signals::DisplaySettings colours;
    QFont valueFont;
    QFont headerFont;
    QImage image;
};

} // namespace display::ui
