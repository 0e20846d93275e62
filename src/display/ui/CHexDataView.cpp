/*
 * Shows a byte buffer as a list with a fixed number of empty items, whose text the delegate asks
 * the view for when a row is painted. The setters only store their values and request a repaint;
 * LineText formats from whatever is stored at that moment. The buffer is not copied, so it must
 * stay valid until SetData replaces it.
 */
#include "display/ui/CHexDataView.h"

#include "display/HexDataLines.h"

#include <QFontDatabase>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace display::ui {

namespace {

QFont HexFont() {
    QFont font("Courier New");
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    // A missing Courier New may be replaced by a proportional font, which would put the columns
    // out of line, so the system's fixed font is used then.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(16);
        font.setWeight(QFont::Bold);
    }
    return font;
}

// Draws a line's text from the view; the items themselves are empty.
class HexLineDelegate : public QStyledItemDelegate {
public:
    explicit HexLineDelegate(CHexDataView* view) : QStyledItemDelegate(view), view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setFont(view->font());
        painter->setPen(option.palette.text().color());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          QString::fromStdString(view->LineText(index.row())));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {view->viewport()->width(), CHexDataView::kLineHeight};
    }

private:
    CHexDataView* view;
};

} // namespace

CHexDataView::CHexDataView(QWidget* parent) : QListWidget(parent) {
    setObjectName("hexDataView");
    setFont(HexFont());
    // All rows have the same height, so the list can measure one instead of each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setItemDelegate(new HexLineDelegate(this));
    for (int i = 0; i < kLineCount; ++i)
        addItem(QString());
    // Measured once the font is set and before Recompute, which needs it to find how many bytes
    // fit on a line.
    charWidth = QFontMetrics(font()).boundingRect(QRect(0, 0, 100, 100), Qt::TextSingleLine, "0").width();
    Recompute();
}

void CHexDataView::SetData(const std::uint8_t* bytes, std::uint32_t length) {
    data = bytes;
    // A null buffer always gets length 0, whatever the caller passed.
    dataLength = bytes ? length : 0;
    // Item views paint on their viewport, so the update has to be requested there.
    viewport()->update();
}

void CHexDataView::SetAddressOrigin(std::uint32_t address) {
    addressOrigin = address;
    viewport()->update();
}

std::string CHexDataView::LineText(int line) const {
    // The callback is optional, and calling an empty std::function would throw, so it is tested
    // first.
    const bool demo = demoMode && demoMode();
    return HexLineText(line, addressOrigin, data, dataLength, bytesPerLine,
                       demo ? std::function<std::uint8_t()>(DemoRandomByte)
                            : std::function<std::uint8_t()>());
}

void CHexDataView::Recompute() {
    bytesPerLine = HexBytesPerLine(viewport()->width(), charWidth);
}

void CHexDataView::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    Recompute();
}

} // namespace display::ui
