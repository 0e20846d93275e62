#include "config/ui/CRegisterGrid.h"

#include <QPainter>

namespace config::ui {

namespace {

constexpr int kRowHeight = 24, kRows = 16, kTop = 18, kOffsetWidth = 40;

struct Field {
    int row, low, high;
    const char* name;
};

constexpr Field kFields[] = {
    {0, 0, 15, "VENDOR ID"}, {0, 16, 31, "DEVICE ID"},  {1, 0, 15, "COMMAND"},   {1, 16, 31, "STATUS"},
    {2, 0, 7, "REV ID"},     {2, 16, 31, "CLASS CODE"}, {3, 0, 7, "CACHE SIZE"}, {3, 8, 15, "LAT TIMER"},
    {3, 16, 23, "HDR TYPE"}, {3, 24, 31, "BIST"},
};

QFont Arial(int pixels) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    return font;
}

} // namespace

CRegisterGrid::CRegisterGrid(const ConfigDeviceRecord& record, QWidget* parent)
    : QWidget(parent), record(record) {
    setMinimumSize(300, kTop + kRows * kRowHeight + 2);
}

QSize CRegisterGrid::sizeHint() const {
    return {340, kTop + kRows * kRowHeight + 2};
}

void CRegisterGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int width = std::max(64, this->width() - kOffsetWidth);
    const double bit = width / 32.0;
    auto xOfBit = [&](int b) { return static_cast<int>((31 - b) * bit); }; // left edge of bit b
    p.fillRect(QRect(0, kTop, width, kRows * kRowHeight), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRect(0, kTop, width - 1, kRows * kRowHeight));
    p.setFont(Arial(12));
    p.drawText(QRect(0, 0, width, kTop), Qt::AlignLeft | Qt::AlignVCenter, "31");
    p.drawText(QRect(0, 0, width / 2 - 2, kTop), Qt::AlignRight | Qt::AlignVCenter, "16");
    p.drawText(QRect(width / 2 + 2, 0, width / 2, kTop), Qt::AlignLeft | Qt::AlignVCenter, "15");
    p.drawText(QRect(0, 0, width, kTop), Qt::AlignRight | Qt::AlignVCenter, "0");
    for (int row = 0; row < kRows; ++row) {
        const int y = kTop + row * kRowHeight;
        if (row > 0)
            p.drawLine(0, y, width - 1, y);
        p.setFont(Arial(12));
        for (const Field& f : kFields) {
            if (f.row != row)
                continue;
            const QRect box(xOfBit(f.high), y, xOfBit(f.low - 1 < 0 ? -1 : f.low - 1) - xOfBit(f.high),
                            kRowHeight / 2);
            p.drawLine(box.left(), y, box.left(), y + kRowHeight / 2);
            p.drawLine(box.right(), y, box.right(), y + kRowHeight / 2);
            // A name wider than its bits is drawn smaller, down to 8 pixels.
            QFont small = Arial(12);
            while (small.pixelSize() > 8 && QFontMetrics(small).horizontalAdvance(f.name) > box.width() - 2)
                small.setPixelSize(small.pixelSize() - 1);
            p.setFont(small);
            p.drawText(box, Qt::AlignCenter, f.name);
        }
        p.setFont(Arial(14));
        const std::uint32_t value = record.Dword(row);
        for (int digit = 0; digit < 8; ++digit) {
            const int low = digit * 4;
            const QRect box(xOfBit(low + 3), y + kRowHeight / 2 - 2, static_cast<int>(4 * bit),
                            kRowHeight / 2 + 2);
            p.drawText(box, Qt::AlignCenter, QString::number((value >> low) & 0xF, 16).toUpper());
        }
        p.setFont(Arial(12));
        p.drawText(QRect(width, y, kOffsetWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString(" %1H").arg(row * 4, 2, 16, QChar('0')).toUpper());
    }
}

} // namespace config::ui
