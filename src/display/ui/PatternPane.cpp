/*
 * Draws a signal list as a grid of pattern words against signals and writes cell edits straight
 * into the signals' data and mask bits. Painting and CellAt both walk Columns() from the same left
 * edge, labelWidth + 1 - offset, so what is drawn and what is clicked agree. A press records a
 * cell or starts a header drag, and the release opens the editor or moves the column. A cell edit
 * goes through EditCell, which regroups the list, names the decoded values again and then emits
 * Edited.
 */
#include "display/ui/PatternPane.h"

#include "display/ColumnSelection.h"

#include "display/StateListGeometry.h"
#include "display/ui/CCommandDialog.h"
#include "display/ui/CValueDialog.h"
#include "signals/CatalogTypes.h"
#include "signals/DecodeKind.h"
#include "signals/SignalList.h"
#include "signals/SignalListEditing.h"
#include "signals/SignalUpdate.h"
#include "signals/ValueText.h"
#include "trace/ListingValue.h"

#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace display::ui {

namespace {

using trace::ListingColumnTitle;

// The header line lies at y 18 and the rows begin one pixel below it. Word w starts at 19 + 21 *
// w, so word 2 starts at y 61.
constexpr int kHeader = 18;
constexpr int kRowTop = 19;
constexpr int kRowPitch = 21;

// True for decoded signals of a numeric kind. At a group start these show and edit a number, as an
// undecoded group does, instead of a pattern name.
bool ValueDecoded(const signals::SignalDef& s) {
    return s.Decoded() != nullptr && signals::IsNumericKind(s.Decoded()->decodeKind);
}

// The cell under the pointer, shared by every pattern pane.
struct CurrentCell {
    int word = -1;
    const signals::SignalDef* signal = nullptr;
};
// The static cell is built on the first call and lives until the program ends, so it outlasts a
// single pane. Here its signal pointer is compared with others but not followed.
CurrentCell& Current() {
    static CurrentCell cell;
    return cell;
}

} // namespace

int PatternPane::CurrentWord() {
    return Current().word;
}
const signals::SignalDef* PatternPane::CurrentSignal() {
    return Current().signal;
}

// Pattern bits are looked up by each member's dataIndex, not by its place in the list. A signal
// without a decoded entry or an index outside its patterns leaves the list unchanged.
void SetPatternValue(signals::SignalList& list, signals::SignalDef& signal, int word, int index) {
    const signals::DecodedSignal* entry = signal.Decoded();
    if (!entry || index < 0 || index >= static_cast<int>(entry->patterns.size()))
        return;
    const auto& bits = entry->patterns[static_cast<std::size_t>(index)].bits;
    const auto w = static_cast<std::uint32_t>(word);
    for (auto& member : list) {
        if (member->dataIndex < 0 || member->dataIndex >= static_cast<int>(bits.size()))
            continue;
        const std::uint8_t b = bits[static_cast<std::size_t>(member->dataIndex)];
        // Members that the pattern doesn't use keep their bits. A negative word has become a huge
        // unsigned number by now and is skipped here like one past the samples.
        if (b == signals::kNotInPattern || w >= member->NumSamples())
            continue;
        // The mask has to exist before its bit is written below.
        if (!member->HasMask())
            member->CreateMask();
        // A one is stored as data 1 and mask 1, a zero as data 0 and mask 1, and a don't-care as
        // data 0 and mask 0.
        member->SetDataBit(w, b == signals::kBitOne);
        member->SetMaskBit(w, b != signals::kDontCare);
    }
}

PatternPane::PatternPane(signals::SignalList& list, const QString& label, const QString& rowFormat, int words,
                         QWidget* parent)
    : QWidget(parent), list(list), label(label), rowFormat(rowFormat), words(words) {
    valueFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    valueFont.setPixelSize(11);
    headerFont = QFont("Arial");
    headerFont.setPixelSize(12);
    headerFont.setBold(true);
    // Widths are built from this digit width, so it is held at 1 or more even if the font reports
    // no advance.
    charWidth = std::max(1, QFontMetrics(valueFont).horizontalAdvance('0'));
    if (label.isEmpty())
        labelWidth = 0;
    // Without tracking, Qt sends move events just while a button is held, and the current cell and
    // the resize cursor have to follow the bare pointer.
    setMouseTracking(true);
    // Three words need 19 + 3 * 21 + 2 = 84 pixels.
    setMinimumHeight(kRowTop + kRowPitch * words + 2);
    // Comes last because it measures with valueFont and charWidth.
    AutoSizeColumns();
}

// Until this is called hasMenu stays false and a right click in the header opens nothing. The
// board flag is just handed on to the command dialog.
void PatternPane::SetMenuContext(const SignalMenu::Context& context, bool vmeBoard) {
    menuContext = context;
    hasMenu = true;
    vme = vmeBoard;
}

QSize PatternPane::sizeHint() const {
    // A label of 70 and columns of 400 pixels ask for a width of 472; few or narrow columns still
    // ask for 300.
    return {std::max(300, labelWidth + TotalWidth() + 2), kRowTop + kRowPitch * words + 2};
}

// Signals with an effective width of 0 are left out of drawing and hit tests. The list owns the
// signals, so the pointers are gathered afresh for each use and shouldn't be kept across a change
// to the list.
std::vector<signals::SignalDef*> PatternPane::Columns() const {
    std::vector<signals::SignalDef*> columns;
    for (auto& s : list)
        if (s->EffectiveWidth() > 0)
            columns.push_back(s.get());
    return columns;
}

void PatternPane::AutoSizeColumns() {
    const QFontMetrics fm(valueFont);
    // This replaces widths the user has dragged. A value needs the decoded entry's own width, or
    // the digits of the group's bits in its radix at a group start, or one character for a single
    // bit.
    for (signals::SignalDef* s : Columns()) {
        int chars = 1;
        if (s->Decoded())
            chars = s->Decoded()->valueWidth;
        else if (s->IsStart())
            chars = signals::ValueChars(s->groupBitCount, s->radix);
        s->width = listing::AutoWidth(fm.horizontalAdvance(QString::fromStdString(ListingColumnTitle(*s))),
                                      chars, charWidth);
    }
    update();
}

int PatternPane::TotalWidth() const {
    int total = 0;
    for (const signals::SignalDef* s : Columns())
        total += s->EffectiveWidth();
    return total;
}

void PatternPane::SetHorizontalOffset(int x) {
    // With 500 pixels of columns, a pane 371 wide and a label of 70, 300 pixels are visible and
    // the offset stops at 200. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    offset = std::clamp(x, 0, std::max(0, TotalWidth() - (width() - labelWidth - 1)));
    update();
}

QString PatternPane::CellText(const signals::SignalDef& s, int word) const {
    const auto w = static_cast<std::uint32_t>(word);
    // The order of the cases matters: a numeric decoded group has to be caught here, or the next
    // test would show its decoded name instead of its number.
    if (s.IsStart() && (!s.Decoded() || ValueDecoded(s))) {
        // At least one byte is allocated, so data() points at real storage even for a group that
        // reports no bytes.
        std::vector<std::uint8_t> value(static_cast<std::size_t>(std::max(1, s.GroupBytes())));
        std::vector<std::uint8_t> mask(value.size());
        s.GroupValue(w, value.data());
        s.GroupMaskValue(w, mask.data());
        return QString::fromStdString(signals::ValueText(value.data(), s.groupBitCount, s.radix,
                                                         s.HasGroupMask() ? mask.data() : nullptr));
    }
    if (s.Decoded()) {
        const std::string* name = s.DecodedValue(w);
        // A word without a decoded name shows as an empty cell.
        return name ? QString::fromStdString(*name) : QString();
    }
    if (w >= s.NumSamples())
        return {};
    // A signal with no mask reads as X in each word, because a bit counts as wanted only when the
    // mask exists and has a 1 for it.
    if (!s.HasMask() || !s.MaskBit(w))
        return "X";
    return s.DataBit(w) ? "1" : "0";
}

// Has to run after member bits change, since packed group values and decoded names are stored
// apart from those bits and would still show the state before the edit.
void PatternPane::Rebuild() {
    // Repack every group, then name every word of the decoded signals again as a read does.
    for (auto& s : list)
        if (s->IsStart())
            signals::Group(list, *s);
    // Each signal is handed back the decoder it already has; the call is made for the naming that
    // goes with it.
    for (auto& s : list)
        if (s->IsDecoded()) {
            signals::DecoderPtr decoder = s->Decoder();
            signals::SignalUpdate::SetDecoded(*s, std::move(decoder), list.Kind());
        }
}

// Takes one of three routes: a named pattern, a group's number, or a single bit. The early returns
// leave before the rebuild, so a cancelled dialog or a missing pattern index emits no Edited.
void PatternPane::EditCell(signals::SignalDef& s, int word, int patternIndex) {
    const auto w = static_cast<std::uint32_t>(word);
    if (s.Decoded() && !ValueDecoded(s)) {
        if (patternIndex < 0)
            return;
        SetPatternValue(list, s, word, patternIndex);
    } else if (s.IsStart()) {
        std::vector<std::uint8_t> value(static_cast<std::size_t>(std::max(1, s.GroupBytes())));
        std::vector<std::uint8_t> mask(value.size());
        s.GroupValue(w, value.data());
        s.GroupMaskValue(w, mask.data());
        // The dialog works on these copies, so the members are untouched until it is accepted.
        if (!CValueDialog::Edit(value, mask, s.groupBitCount, s.radix, this))
            return;
        const std::size_t start = list.IndexOf(&s);
        const std::size_t end = list.GroupEnd(start);
        // Bit 0 of the value belongs to the first member of the group, and bit 10 is bit 2 of byte
        // 1. A skipped member still advances the bit count, so those after it keep their places.
        for (std::size_t i = start, bit = 0; i < end && i < list.Size(); ++i, ++bit) {
            signals::SignalDef& member = list[i];
            if (w >= member.NumSamples())
                continue;
            if (!member.HasMask())
                member.CreateMask();
            member.SetDataBit(w, (value[bit / 8] >> (bit % 8)) & 1);
            member.SetMaskBit(w, (mask[bit / 8] >> (bit % 8)) & 1);
        }
    } else {
        if (w >= s.NumSamples())
            return;
        if (!s.HasMask())
            s.CreateMask();
        // X -> 0 -> 1 -> X
        if (!s.MaskBit(w)) {
            s.SetMaskBit(w, true);
            s.SetDataBit(w, false);
        } else if (!s.DataBit(w)) {
            s.SetDataBit(w, true);
        } else {
            // Going back to X clears the data bit as well, which stores a don't-care the same way
            // as SetPatternValue does.
            s.SetMaskBit(w, false);
            s.SetDataBit(w, false);
        }
    }
    // Rebuilding comes before the signal, so a host that reads the list in its slot finds groups
    // and names that match the new bits.
    Rebuild();
    Q_EMIT Edited();
    update();
}

void PatternPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back(0xC0, 0xC0, 0xC0);
    p.fillRect(rect(), back);
    p.setPen(Qt::black);
    p.drawLine(0, kHeader, width(), kHeader);
    if (labelWidth > 0) {
        p.setFont(headerFont);
        p.drawText(QRect(1, 0, labelWidth - 1, kHeader), Qt::AlignCenter, label);
        p.drawLine(labelWidth, 0, labelWidth, height());
        p.setFont(valueFont);
        // Words count from 0 inside and are labelled from 1.
        for (int w = 0; w < words; ++w)
            p.drawText(QRect(0, kRowTop + w * kRowPitch, labelWidth, kRowPitch), Qt::AlignCenter,
                       rowFormat.arg(w + 1));
    }
    // Without the clip, columns scrolled to the left would be painted over the row labels.
    p.setClipRect(labelWidth + 1, 0, width() - labelWidth - 1, height());
    // With a label of 70 and an offset of 30 the first column starts at x 41.
    int left = labelWidth + 1 - offset;
    for (const signals::SignalDef* s : Columns()) {
        if (left > width())
            break;
        const int cw = s->EffectiveWidth();
        const QRect head(left, 0, cw, kHeader);
        p.fillRect(head, s->selected ? QColor(Qt::white) : back);
        p.setPen(s->selected ? Qt::darkGray : Qt::white);
        p.drawLine(head.topLeft(), head.topRight());
        p.drawLine(head.topLeft(), head.bottomLeft());
        p.setPen(Qt::black);
        p.setFont(headerFont);
        p.drawText(head.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   QString::fromStdString(ListingColumnTitle(*s)));
        p.setFont(valueFont);
        for (int w = 0; w < words; ++w) {
            const QRect cell(left, kRowTop + w * kRowPitch, cw, kRowPitch);
            if (Current().signal == s && Current().word == w) {
                // The current cell: a sunken edge 17 pixels high around its centre.
                const QRect edge(cell.left() + 1, cell.center().y() - 8, cell.width() - 2, 17);
                p.setPen(Qt::darkGray);
                p.drawLine(edge.topLeft(), edge.topRight());
                p.drawLine(edge.topLeft(), edge.bottomLeft());
                p.setPen(Qt::white);
                p.drawLine(edge.bottomLeft(), edge.bottomRight());
                p.drawLine(edge.topRight(), edge.bottomRight());
                p.setPen(Qt::black);
            }
            p.drawText(cell, Qt::AlignCenter, CellText(*s, w));
        }
        // The separator lies on the left edge of the next column.
        left += cw;
        p.drawLine(left, 0, left, height());
    }
}

// A point outside the grid gives the default cell, with word -1 and no signal. In the rows, y 60
// gives (60 - 19) / 21 = 1, the last pixel of word 1.
PatternPane::Cell PatternPane::CellAt(int x, int y) const {
    Cell cell;
    if (y < kRowTop || x <= labelWidth)
        return cell;
    const int word = (y - kRowTop) / kRowPitch;
    if (word >= words)
        return cell;
    int left = labelWidth + 1 - offset;
    for (signals::SignalDef* s : Columns()) {
        const int cw = s->EffectiveWidth();
        if (x >= left && x < left + cw)
            return {word, s};
        left += cw;
    }
    return cell;
}

signals::SignalDef* PatternPane::HeaderColumnAt(int x, int* kind, int* leftEdge) const {
    // The hit test returns an index into the widths, so the widths and the result must come from
    // the same list of columns.
    const std::vector<signals::SignalDef*> columns = Columns();
    std::vector<int> widths;
    for (const signals::SignalDef* c : columns)
        widths.push_back(c->EffectiveWidth());
    const listing::HeaderHit hit = listing::HitTestHeader(x, labelWidth, widths, offset);
    *kind = hit.kind;
    *leftEdge = hit.leftEdge;
    return hit.column >= 0 ? columns[static_cast<std::size_t>(hit.column)] : nullptr;
}

void PatternPane::Select(signals::SignalDef& column, Qt::KeyboardModifiers modifiers) {
    // Both modifiers may be set at once. The selection rules live in this shared function, which
    // the state listing calls too.
    display::SelectColumn(list, column, modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier,
                          anchor);
    update();
}

void PatternPane::mousePressEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    // The header line itself, y 18, belongs to neither part: CellAt gives no cell for it.
    if (y < kHeader) {
        int kind = 0, leftEdge = 0;
        signals::SignalDef* column = HeaderColumnAt(x, &kind, &leftEdge);
        if (event->button() == Qt::LeftButton) {
            // The label's edge can be dragged only when there is a label column.
            if (kind == listing::HeaderHit::SampleEdge && labelWidth > 0) {
                drag = Drag::Label;
            } else if (kind == listing::HeaderHit::ColumnEdge) {
                // The left edge is noted once, because it stays put while the column's width
                // follows the pointer.
                drag = Drag::Column, dragColumn = column, dragLeft = leftEdge;
            } else if (column) {
                Select(*column, event->modifiers());
                // A plain click passes through the move state as well; released over its own
                // column, it moves nothing.
                drag = Drag::Move, dragColumn = column;
                setCursor(Qt::DragMoveCursor);
            }
        } else if (event->button() == Qt::RightButton && column && !column->selected) {
            // A right press on an unselected column selects it before the menu opens on release.
            // On a selected column it keeps the selection, so the menu can act on several.
            Select(*column, Qt::NoModifier);
        }
        return;
    }
    if (event->button() == Qt::LeftButton)
        pressed = CellAt(x, y);
}

void PatternPane::mouseMoveEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    // Columns can't be dragged narrower than this minimum of three digits.
    const int minWidth = 3 * charWidth;
    if (drag == Drag::Label) {
        labelWidth = listing::DraggedWidth(x, 0, minWidth);
        update();
        return;
    }
    if (drag == Drag::Column && dragColumn) {
        dragColumn->width = listing::DraggedWidth(x, dragLeft, minWidth);
        update();
        return;
    }
    // While a column is being moved, its drag cursor and the current cell stay as they are.
    if (drag != Drag::None)
        return;
    int kind = 0, leftEdge = 0;
    HeaderColumnAt(x, &kind, &leftEdge);
    const bool edge = y < kHeader && (kind == listing::HeaderHit::ColumnEdge ||
                                      (kind == listing::HeaderHit::SampleEdge && labelWidth > 0));
    setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
    const Cell cell = CellAt(x, y);
    // Leaving the cells keeps the last current cell, and the pane repaints only when the pointer
    // enters a different one.
    if (cell.signal && (cell.signal != Current().signal || cell.word != Current().word)) {
        Current() = {cell.word, cell.signal};
        update();
    }
}

void PatternPane::OpenCellEditor(signals::SignalDef& s, int word, const QPoint& globalPos) {
    if (s.Decoded() && !ValueDecoded(s)) {
        // Null when the word has no name; the dialog then starts with empty text and the menu has
        // no item checked.
        const std::string* current = s.DecodedValue(static_cast<std::uint32_t>(word));
        if (s.Decoded()->decodeKind == signals::DecodeKind::Command) {
            CCommandDialog dialog(*s.Decoded(), current ? *current : std::string(), vme, this);
            if (dialog.exec() == QDialog::Accepted && dialog.Result() >= 0)
                EditCell(s, word, dialog.Result());
            return;
        }
        QMenu menu(this);
        const auto& patterns = s.Decoded()->patterns;
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            QAction* a = menu.addAction(QString::fromStdString(patterns[i].name));
            // The pattern's index travels with the item, so the choice doesn't depend on its text.
            // With equal names, the chosen item still gives its own pattern.
            a->setData(static_cast<int>(i));
            a->setCheckable(true);
            a->setChecked(current && *current == patterns[i].name);
        }
        // Closing the menu without a choice returns null and changes nothing.
        if (QAction* chosen = menu.exec(globalPos))
            EditCell(s, word, chosen->data().toInt());
        return;
    }
    EditCell(s, word);
}

void PatternPane::mouseReleaseEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (event->button() == Qt::LeftButton) {
        if (drag == Drag::Move && dragColumn) {
            int kind = 0, leftEdge = 0;
            signals::SignalDef* target = HeaderColumnAt(x, &kind, &leftEdge);
            if (target && target != dragColumn)
                signals::Move(list, *dragColumn, target);
        }
        // Read before the drag is reset, or letting go of a header drag over a cell would go on to
        // the cell editor.
        const bool wasDragging = drag != Drag::None;
        drag = Drag::None;
        dragColumn = nullptr;
        setCursor(Qt::ArrowCursor);
        update();
        if (wasDragging)
            return;
        const Cell cell = CellAt(x, y);
        // Press and release must hit the same cell, so sliding off it before letting go cancels
        // the click.
        if (cell.signal && cell.signal == pressed.signal && cell.word == pressed.word)
            OpenCellEditor(*cell.signal, cell.word, event->globalPosition().toPoint());
        pressed = {};
        return;
    }
    if (event->button() == Qt::RightButton && y < kHeader && hasMenu) {
        int kind = 0, leftEdge = 0;
        signals::SignalDef* column = HeaderColumnAt(x, &kind, &leftEdge);
        if (!column)
            return;
        SignalMenu menu(list, column, menuContext, this);
        menu.Menu()->exec(event->globalPosition().toPoint());
        // The chosen command has run by the time exec() returns, so the widths are measured on the
        // changed list. A new base, for instance, changes the number of digits.
        AutoSizeColumns();
        Q_EMIT Edited();
    }
}

} // namespace display::ui
