#include "display/ui/StateListPane.h"

#include "display/ColumnSelection.h"
#include "display/ui/PaneStyle.h"

#include "signals/CatalogTypes.h"
#include "signals/DecodeKind.h"
#include "signals/SignalList.h"
#include "signals/SignalListEditing.h"
#include "signals/ValueText.h"
#include "trace/CVantorDoc.h"
#include "trace/ListingValue.h"
#include "trace/TraceDryRun.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace display::ui {

namespace {

// Columns decoded under this name get left-aligned, shortened text in DrawRows, where other values
// are centred.
bool IsVigilor(const signals::SignalDef& signal) {
    return signal.Decoded() != nullptr && signal.Decoded()->name == "VIGILOR";
}

// Try on Saved Trace's marks in the sample cell: a strip on the left for a sample the Store conditions
// keep, and the level entered there on the right.
void DrawTryMarks(QPainter& p, const QRect& cell, const trace::TraceDryRun& tried, std::int32_t sample) {
    if (tried.Stored(sample))
        p.fillRect(QRect(cell.left() + 1, cell.top() + 1, 3, cell.height() - 3), QColor(0, 150, 0));
    const int level = tried.LevelEnteredAt(sample);
    if (level < 0)
        return;
    p.save();
    QFont small = p.font();
    small.setPixelSize(std::max(8, cell.height() - 5));
    p.setFont(small);
    p.setPen(QColor(0, 0, 170));
    p.drawText(cell.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString("L%1").arg(level + 1));
    p.restore();
}

} // namespace

StateListPane::StateListPane(platform::Profile* profile, QWidget* parent)
    : QWidget(parent), profile(profile), valueFont(ValueFont()), headerFont(ArialFont(12, true)) {
    charWidth = std::max(1, QFontMetrics(valueFont).horizontalAdvance('0'));
    // A starting width of eight digits, which FitSampleColumn replaces once a document is
    // attached.
    sampleColumnWidth = 8 * charWidth;
    // Selected rows keep their colours (trigger, markers) under a see-through shade.
    selectionShade = palette().color(QPalette::Highlight);
    // An alpha of 90 out of 255 lets about 65 percent of the row's own colour through.
    selectionShade.setAlpha(90);
    setMouseTracking(true);
    // The image covers the whole widget, so Qt needn't clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    LoadColours();
}

void StateListPane::Attach(trace::CVantorDoc* document) {
    doc = document;
    // The anchor and the recorded widths refer to signals of the previous document and the
    // selection to its lines, so they go before the new one is measured.
    anchor = nullptr;
    selection.Clear();
    autoWidths.clear();
    if (doc) {
        // One context serves the whole loop; the one-argument AutoSize would make a new one for
        // each column.
        const trace::ListingContext context = doc->MakeListingContext(doc->StateList(), false);
        for (signals::SignalDef* column : Columns())
            AutoSize(*column, context);
        FitSampleColumn();
    }
    SyncVertical();
    SyncHorizontal();
    Redraw();
}

std::vector<signals::SignalDef*> StateListPane::Columns() const {
    std::vector<signals::SignalDef*> columns;
    // Without a document the empty result lets width sums and drawing run without tests of their
    // own.
    if (!doc)
        return columns;
    for (auto& signal : doc->StateList())
        if (signal->EffectiveWidth() > 0)
            columns.push_back(signal.get());
    return columns;
}

void StateListPane::AutoSize(signals::SignalDef& signal) {
    if (doc)
        AutoSize(signal, doc->MakeListingContext(doc->StateList(), false));
}

void StateListPane::AutoSize(signals::SignalDef& signal, const trace::ListingContext& context) {
    signal.width = AutoWidthOf(signal, context);
    // The width is recorded as well as set, so that RefitColumns can later tell a fitted column
    // from one the user has dragged.
    autoWidths[&signal] = signal.width;
}

int StateListPane::AutoWidthOf(const signals::SignalDef& signal, const trace::ListingContext& context) const {
    // The title is drawn in the bold header font, which runs wider than the value font.
    const QString title = QString::fromStdString(trace::ListingColumnTitle(signal));
    const int label = std::max(QFontMetrics(valueFont).horizontalAdvance(title),
                               QFontMetrics(headerFont).horizontalAdvance(title));
    return listing::AutoWidth(label, trace::ListingValueChars(context, signal), charWidth);
}

void StateListPane::FitSampleColumn() {
    // A width the user has dragged is kept.
    if (!doc || sampleColumnResized)
        return;
    const std::int32_t first = doc->FirstSampleNumber();
    // The text has to fit both ends of the range: with a first number of -500 and 1000 samples
    // these are -500 and 499.
    sampleColumnWidth = listing::SampleColumnWidth(
        trace::ListingSampleChars(first, first + doc->SampleCount() - 1), charWidth);
}

bool StateListPane::RefitColumns() {
    if (!doc)
        return false;
    // Times grow as the samples arrive; a column the user has not resized since it was sized follows.
    const trace::ListingContext context = doc->MakeListingContext(doc->StateList(), false);
    bool changed = false;
    for (signals::SignalDef* column : Columns()) {
        const auto it = autoWidths.find(column);
        // A column without a record was never fitted, and one whose width differs from its record
        // was dragged; both are left alone. With 80 recorded and a width of 120 the column stays
        // at 120.
        if (it == autoWidths.end() || it->second != column->width)
            continue;
        const int width = AutoWidthOf(*column, context);
        if (width != column->width) {
            // Record and width change together, or the next call would take this column for a
            // dragged one.
            column->width = it->second = width;
            changed = true;
        }
    }
    if (changed)
        Redraw();
    return changed;
}

int StateListPane::VisibleRows() const {
    return listing::VisibleRows(height());
}

void StateListPane::SyncVertical() {
    vertical.lineCount = doc ? doc->LineCount() : 0;
    vertical.visibleRows = VisibleRows();
    // Scrolling to the line already on top has the scroll state fit it to the new counts, for
    // instance after a filter has shortened the list.
    vertical.ScrollToLine(vertical.topLine);
    // Depends on the top line settled just above, and falls back to 0 when there are no lines.
    topSample = doc && vertical.lineCount > 0 ? doc->SampleOfLine(vertical.topLine) : 0;
}

void StateListPane::SyncHorizontal() {
    horizontal.total = TotalColumnWidth();
    horizontal.visible = VisibleColumnWidth();
    // Setting the offset again fits it to the new widths in the same way.
    horizontal.SetOffset(horizontal.offset);
}

bool StateListPane::CanScrollVertically() const {
    return doc != nullptr && doc->LineCount() > VisibleRows();
}

// Works on a copy of the scroll state, so asking doesn't move the view. The answer is -1 when
// there is no document or no visible line.
std::int32_t StateListPane::LastVisibleSample() const {
    listing::VerticalScroll v = vertical;
    v.lineCount = doc ? doc->LineCount() : 0;
    v.visibleRows = VisibleRows();
    const std::int32_t line = v.LastVisibleLine();
    return line < 0 || !doc ? -1 : doc->SampleOfLine(line);
}

void StateListPane::PageDown() {
    // The first sync makes the step use the present line count, and the second works out topSample
    // for the new top line. The other vertical steps follow the same order.
    SyncVertical(), vertical.PageDown(), SyncVertical(), Redraw();
}
void StateListPane::PageUp() {
    SyncVertical(), vertical.PageUp(), SyncVertical(), Redraw();
}
void StateListPane::LineDown() {
    SyncVertical(), vertical.LineDown(), SyncVertical(), Redraw();
}
void StateListPane::LineUp() {
    SyncVertical(), vertical.LineUp(), SyncVertical(), Redraw();
}

void StateListPane::ScrollToSample(std::int32_t sample) {
    SyncVertical();
    // A negative sample leaves the position as it is, but the pane is still synced and redrawn.
    if (doc && sample >= 0)
        vertical.ScrollToLine(doc->LineOfSample(sample));
    SyncVertical();
    Redraw();
}

int StateListPane::TotalColumnWidth() const {
    int total = 0;
    for (const signals::SignalDef* column : Columns())
        total += column->EffectiveWidth();
    return total;
}

int StateListPane::VisibleColumnWidth() const {
    // The extra pixel is the separator after the sample column: a pane 500 wide with a sample
    // column of 80 leaves 419.
    return std::max(0, width() - sampleColumnWidth - 1);
}

bool StateListPane::CanScrollHorizontally() const {
    return TotalColumnWidth() > VisibleColumnWidth();
}

void StateListPane::SetHorizontalOffset(int x) {
    // One sync is enough here, since no value like topSample is derived from the offset
    // afterwards.
    SyncHorizontal(), horizontal.SetOffset(x), Redraw();
}
void StateListPane::PageRight() {
    SyncHorizontal(), horizontal.PageRight(), Redraw();
}
void StateListPane::PageLeft() {
    SyncHorizontal(), horizontal.PageLeft(), Redraw();
}
void StateListPane::StepRight() {
    SyncHorizontal(), horizontal.StepRight(), Redraw();
}
void StateListPane::StepLeft() {
    SyncHorizontal(), horizontal.StepLeft(), Redraw();
}

bool StateListPane::LoadColours() {
    if (!profile)
        return false;
    const signals::DisplaySettings now = signals::DisplaySettings::Load(*profile);
    // Just the colours of this listing decide whether a change is reported, though the whole
    // settings object is taken over.
    const bool changed = now.stateBackground != colours.stateBackground ||
                         now.stateAlternate != colours.stateAlternate ||
                         now.stateAlternateBackground != colours.stateAlternateBackground ||
                         now.stateTrigger != colours.stateTrigger ||
                         now.stateMarker1 != colours.stateMarker1 || now.stateMarker2 != colours.stateMarker2;
    colours = now;
    return changed;
}

void StateListPane::Redraw(bool copyToScreen) {
    LoadColours();
    if (image.size() != size() || image.isNull()) {
        // A QImage without width or height is null and can't be painted on, so each side is at
        // least 1.
        image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    }
    Render(image);
    // paintEvent passes false because update() would ask for another paint from within the current
    // one.
    if (copyToScreen)
        update();
}

void StateListPane::Render(QImage& target) {
    // Both syncs precede the drawing, which reads the top line and the horizontal offset.
    SyncVertical();
    SyncHorizontal();
    QPainter p(&target);
    p.fillRect(target.rect(), ColourOf(colours.stateBackground));
    DrawHeader(p, target.width());
    DrawRows(p, target.width(), target.height());
}

void StateListPane::DrawHeader(QPainter& p, int w) {
    p.setFont(headerFont);
    const QRect sampleCell(0, 0, sampleColumnWidth, listing::kHeaderHeight);
    p.setPen(Qt::white);
    p.drawLine(sampleCell.topLeft(), sampleCell.topRight());
    p.drawLine(sampleCell.topLeft(), sampleCell.bottomLeft());
    p.setPen(Qt::black);
    p.drawText(sampleCell, Qt::AlignCenter, "SAMPLE");
    p.drawLine(0, listing::kHeaderHeight, w, listing::kHeaderHeight);
    p.drawLine(sampleColumnWidth, 0, sampleColumnWidth, p.device()->height());

    p.save();
    // Keeps scrolled titles from running over the SAMPLE cell.
    p.setClipRect(sampleColumnWidth + 1, 0, w - sampleColumnWidth - 1, listing::kHeaderHeight);
    int left = sampleColumnWidth + 1 - horizontal.offset;
    for (const signals::SignalDef* column : Columns()) {
        if (left > w)
            break;
        const int cw = column->EffectiveWidth();
        const QRect cell(left, 0, cw, listing::kHeaderHeight);
        // A column wholly hidden on the left is stepped over. With a sample column of 80 and an
        // offset of 100, a first column of 60 runs from -19 to 41 and isn't drawn, but its width
        // still counts for the next one.
        if (left + cw > sampleColumnWidth) {
            p.fillRect(cell, column->selected ? QColor(Qt::white) : ColourOf(colours.stateBackground));
            p.setPen(column->selected ? Qt::darkGray : Qt::white);
            p.drawLine(cell.topLeft(), cell.topRight());
            p.drawLine(cell.topLeft(), cell.bottomLeft());
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                       QString::fromStdString(trace::ListingColumnTitle(*column)));
        }
        left += cw;
    }
    p.restore();
}

void StateListPane::DrawRows(QPainter& p, int w, int h) {
    // Column separators run the full height.
    const std::vector<signals::SignalDef*> columns = Columns();
    p.save();
    p.setClipRect(sampleColumnWidth + 1, 0, w - sampleColumnWidth - 1, h);
    {
        int left = sampleColumnWidth + 1 - horizontal.offset;
        p.setPen(Qt::black);
        for (const signals::SignalDef* column : columns) {
            left += column->EffectiveWidth();
            if (left > w)
                break;
            p.drawLine(left, 0, left, h);
        }
    }
    p.restore();
    if (!doc || doc->LineCount() == 0)
        return;

    p.setFont(valueFont);
    const std::int32_t trigger = doc->Marker(trace::CVantorDoc::kTriggerMarker);
    const std::int32_t m1 = doc->Marker(1);
    const std::int32_t m2 = doc->Marker(2);
    const std::int32_t m1Line = m1 >= 0 && doc->IsShown(m1) ? doc->LineOfSample(m1) : -1;
    const std::int32_t m2Line = m2 >= 0 && doc->IsShown(m2) ? doc->LineOfSample(m2) : -1;
    std::string elapsed;
    bool elapsedMade = false;

    // Under a filter the TIME column counts from the row drawn above; the first row on screen shows 0.
    trace::ListingContext context = doc->MakeListingContext(doc->StateList(), false);
    bool requested = false;
    const int rows = listing::VisibleRows(h) + 1;
    for (int r = 0; r < rows; ++r) {
        const std::int32_t line = vertical.topLine + r;
        if (line >= doc->LineCount())
            break;
        const std::int32_t sample = doc->SampleOfLine(line);
        if (sample < 0)
            continue;
        const int y = listing::kFirstRowY + r * listing::kRowPitch;
        const QRect sampleCell(0, y, sampleColumnWidth, listing::kRowPitch);
        const QString number = QString::number(sample + doc->FirstSampleNumber());
        if (!doc->IsLoaded(sample)) {
            p.setPen(Qt::black);
            p.drawText(sampleCell, Qt::AlignCenter, number);
            if (!requested) {
                doc->RequestSample(sample);
                requested = true;
            }
            continue;
        }
        std::uint32_t back = colours.StateRowBackground(sample);
        if (sample == trigger)
            back = colours.stateTrigger;
        else if (sample == m1)
            back = colours.stateMarker1;
        else if (sample == m2)
            back = colours.stateMarker2;
        const QColor backColour = ColourOf(back);
        // A marked row's texts take a colour that reads on the marker's own colour.
        const bool marked = sample == trigger || sample == m1 || sample == m2;
        const QColor markText = ColourOf(signals::ReadableTextColour(back));
        p.fillRect(sampleCell.adjusted(0, 0, 0, -1), backColour);
        p.setPen(marked ? markText : QColor(Qt::black));
        p.drawText(sampleCell, Qt::AlignCenter, number);
        if (const trace::TraceDryRun* tried = doc->TryMarks())
            DrawTryMarks(p, sampleCell, *tried, sample);

        p.save();
        p.setClipRect(sampleColumnWidth + 1, y, w - sampleColumnWidth - 1, listing::kRowPitch);
        int left = sampleColumnWidth + 1 - horizontal.offset;
        for (const signals::SignalDef* column : columns) {
            const int cw = column->EffectiveWidth();
            if (left > w)
                break;
            if (left + cw <= sampleColumnWidth || cw < 1) {
                left += cw;
                continue;
            }
            const QRect cell(left + 1, y, cw - 1, listing::kRowPitch - 1);
            p.fillRect(cell, backColour);
            if (column->Decoded() != nullptr && column->Decoded()->decodeKind == signals::DecodeKind::Delta) {
                const listing::DeltaMark mark =
                    listing::DeltaMarkFor(line, sample, trigger, m1, m2, m1Line, m2Line);
                const int half = 3;
                const int c = cell.center().y();
                const QColor ink = marked ? markText : QColor(Qt::black);
                p.setPen(ink);
                p.setBrush(ink);
                if (mark.trigger) {
                    const int x = cell.center().x();
                    p.fillRect(x - half, c - half - 1, 2 * half + 1, 2, ink);
                    p.drawLine(x, c - half, x, c + half - 1);
                }
                if (mark.squareSixths > 0) {
                    const int x = cell.left() + cell.width() * mark.squareSixths / 6;
                    p.fillRect(x - half, c - half, 2 * half, 2 * half, ink);
                }
                if (mark.triangleSixths > 0) {
                    const int x = cell.left() + cell.width() * mark.triangleSixths / 6;
                    const QPoint tri[3] = {{x, c - half}, {x - half, c + half}, {x + half, c + half}};
                    p.drawPolygon(tri, 3);
                }
                if (mark.connector)
                    p.drawLine(cell.center().x(), cell.top(), cell.center().x(), cell.bottom() + 1);
                if (mark.elapsedText) {
                    if (!elapsedMade) {
                        elapsed = doc->ElapsedText(m1, m2, doc->StateList(), false);
                        elapsedMade = true;
                    }
                    p.drawText(cell, Qt::AlignCenter, QString::fromStdString(elapsed));
                }
                p.setBrush(Qt::NoBrush);
            } else {
                const std::string text = trace::ListingValueText(context, *column, sample);
                if (!text.empty()) {
                    p.setPen(marked ? ColourOf(signals::TextColourOn(back, column->color))
                                    : ColourOf(column->color));
                    const QRect inner = cell.adjusted(2, 0, -2, 0);
                    if (IsVigilor(*column)) {
                        const QString cut = QFontMetrics(valueFont).elidedText(QString::fromStdString(text),
                                                                               Qt::ElideRight, inner.width());
                        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, cut);
                    } else {
                        p.drawText(inner, Qt::AlignCenter, QString::fromStdString(text));
                    }
                }
            }
            left += cw;
        }
        p.restore();
        if (selection.Contains(line))
            p.fillRect(QRect(0, y, w, listing::kRowPitch - 1), selectionShade);
        context.previousSample = sample;
    }
}

void StateListPane::paintEvent(QPaintEvent*) {
    // Reading the settings here means a changed colour shows at the next paint without a call from
    // outside.
    if (LoadColours() || image.size() != size())
        Redraw(false);
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void StateListPane::resizeEvent(QResizeEvent*) {
    image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    Redraw(false);
}

signals::SignalDef* StateListPane::ColumnAt(int x, listing::HeaderHit* hitOut) const {
    const std::vector<signals::SignalDef*> columns = Columns();
    std::vector<int> widths;
    for (const signals::SignalDef* c : columns)
        widths.push_back(c->EffectiveWidth());
    const listing::HeaderHit hit = listing::HitTestHeader(x, sampleColumnWidth, widths, horizontal.offset);
    // Callers that need just the column pass no hit.
    if (hitOut)
        *hitOut = hit;
    return hit.column >= 0 ? columns[static_cast<std::size_t>(hit.column)] : nullptr;
}

// Needs a document; mousePressEvent returns before reaching this when none is attached.
void StateListPane::SelectColumn(signals::SignalDef& column, Qt::KeyboardModifiers modifiers) {
    display::SelectColumn(doc->StateList(), column, modifiers & Qt::ControlModifier,
                          modifiers & Qt::ShiftModifier, anchor);
    Redraw();
}

void StateListPane::ClickRow(int y, int marker) {
    const std::int32_t line = listing::LineAt(y, vertical.topLine);
    // A click below the last line is ignored here, whereas RowLineAt would take it for the last
    // line.
    if (!doc || line < 0 || line >= doc->LineCount())
        return;
    const std::int32_t sample = doc->SampleOfLine(line);
    if (sample < 0)
        return;
    doc->SetMarker(marker, listing::ToggledMarker(doc->Marker(marker), sample));
}

void StateListPane::mousePressEvent(QMouseEvent* event) {
    if (!doc)
        return;
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (y < listing::kHeaderHeight) {
        listing::HeaderHit hit;
        signals::SignalDef* column = ColumnAt(x, &hit);
        if (event->button() == Qt::LeftButton) {
            if (hit.kind == listing::HeaderHit::SampleEdge) {
                drag = Drag::SampleColumn;
            } else if (hit.kind == listing::HeaderHit::ColumnEdge) {
                drag = Drag::Column, dragColumn = column, dragLeft = hit.leftEdge;
            } else if (column) {
                SelectColumn(*column, event->modifiers());
                // A simple click also enters the move state, and ends without a move when released
                // over the same column.
                drag = Drag::MoveColumn, dragColumn = column;
                setCursor(Qt::DragMoveCursor);
            }
        } else if (event->button() == Qt::RightButton && column && !column->selected) {
            // An already selected column keeps the whole selection, so a menu opened from it can
            // act on several columns.
            SelectColumn(*column, Qt::NoModifier);
        }
        return;
    }
    // The header's bottom line belongs to neither part. In the rows the left button sets marker 1
    // and the right one marker 2.
    if (y > listing::kHeaderHeight) {
        if (event->button() == Qt::LeftButton)
            PressRow(y, event->modifiers());
        else if (event->button() == Qt::RightButton)
            ClickRow(y, 2);
    }
}

std::int32_t StateListPane::RowLineAt(int y) const {
    const std::int32_t line = listing::LineAt(y, vertical.topLine);
    if (!doc || doc->LineCount() == 0)
        return -1;
    return std::clamp<std::int32_t>(line, 0, doc->LineCount() - 1);
}

void StateListPane::PressRow(int y, Qt::KeyboardModifiers modifiers) {
    // Shift extends the selection from the row last pressed; a press without it sets marker 1 and
    // starts a selection that a drag makes.
    const std::int32_t line = RowLineAt(y);
    if ((modifiers & Qt::ShiftModifier) && selection.anchor >= 0 && line >= 0) {
        selection.ExtendTo(line);
        Redraw();
        return;
    }
    // Read before Press() replaces the selection; the redraw below is there to remove the old
    // shade.
    const bool hadSelection = !selection.Empty();
    selection.Press(line);
    // A press where there is no line doesn't arm a drag selection.
    selecting = line >= 0;
    ClickRow(y, 1);
    if (hadSelection)
        Redraw();
}

void StateListPane::ClearSelection() {
    // A press without a drag can leave an anchor with no rows selected, and that has to be cleared
    // too, or a later Shift press would extend from it.
    if (selection.Empty() && selection.anchor < 0)
        return;
    selection.Clear();
    Redraw();
}

void StateListPane::mouseMoveEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (drag == Drag::SampleColumn) {
        sampleColumnWidth = listing::DraggedWidth(x, 0, MinColumnWidth());
        // From here on FitSampleColumn leaves the width alone.
        sampleColumnResized = true;
        Redraw();
        return;
    }
    if (drag == Drag::Column && dragColumn) {
        // The width now differs from the one recorded by AutoSize, which is how RefitColumns knows
        // to leave it.
        dragColumn->width = listing::DraggedWidth(x, dragLeft, MinColumnWidth());
        Redraw();
        return;
    }
    if (selecting && (event->buttons() & Qt::LeftButton)) {
        const std::int32_t line = RowLineAt(y);
        // A redraw renders the whole pane, so it is done when the pointer reaches another line and
        // not for each pixel moved.
        if (line >= 0 && line != selection.end) {
            selection.ExtendTo(line);
            Redraw();
        }
        return;
    }
    // While a column is being moved, its drag cursor stays.
    if (drag == Drag::None) {
        listing::HeaderHit hit;
        ColumnAt(x, &hit);
        const bool edge = y < listing::kHeaderHeight && (hit.kind == listing::HeaderHit::SampleEdge ||
                                                         hit.kind == listing::HeaderHit::ColumnEdge);
        setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
}

void StateListPane::mouseReleaseEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (event->button() == Qt::LeftButton) {
        selecting = false;
        if (drag == Drag::MoveColumn && dragColumn && doc) {
            signals::SignalDef* target = ColumnAt(x);
            if (target && target != dragColumn) {
                signals::Move(doc->StateList(), *dragColumn, target);
                Q_EMIT ColumnsChanged();
            }
        }
        // Resizing is announced once, when the button is let go, and not at each step of the drag.
        if (drag == Drag::Column || drag == Drag::SampleColumn)
            Q_EMIT ColumnsChanged();
        drag = Drag::None;
        dragColumn = nullptr;
        setCursor(Qt::ArrowCursor);
        Redraw();
    } else if (event->button() == Qt::RightButton && y < listing::kHeaderHeight) {
        // The pane doesn't open a menu itself; it passes the column and the screen position to
        // whoever is connected.
        if (signals::SignalDef* column = ColumnAt(x))
            Q_EMIT HeaderMenuRequested(column, event->globalPosition().toPoint());
    }
}

} // namespace display::ui
