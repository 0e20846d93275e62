/*
 * Draws a numbered table with one column per bus signal and scrolls it by whole rows. The dialog's
 * own scroll bar sends its value to SetTopRow, and paintEvent draws from that row down to the
 * bottom of the widget; sideways movement is left to the scroll area. Column widths are worked out
 * in both sizeHint and paintEvent, so the two must change together.
 */
#include "display/ui/CDefineSignalDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace display::ui {

namespace {

// Sizes are in pixels, so the text keeps its proportion to the table's pixel-based header and
// rows.
QFont NameFont() {
    QFont font("Arial");
    font.setPixelSize(11);
    return font;
}

QFont CellFont() {
    QFont font("MS Sans Serif");
    font.setPixelSize(9);
    return font;
}

int CellWidth() {
    return QFontMetrics(CellFont()).horizontalAdvance('X') + 4;
}

} // namespace

DefineSignalGrid::DefineSignalGrid(std::vector<DefineSignalColumn> columns, QWidget* parent)
    : QWidget(parent), columns(std::move(columns)) {}

// Each column takes its cells plus one pixel for the separator line: 32 cells of 10 pixels add
// 321. The height has room for 30 rows below the header.
QSize DefineSignalGrid::sizeHint() const {
    int w = DefineSignalTable::kMnemonicWidth;
    for (const DefineSignalColumn& c : columns)
        w += c.cells * CellWidth() + 1;
    return {w, DefineSignalTable::kHeaderHeight + 30 * DefineSignalTable::kRowPitch};
}

void DefineSignalGrid::SetTopRow(int row) {
    // The last row may be scrolled to the top, leaving empty space below it.
    topRow = std::clamp(row, 0, DefineSignalTable::kRows - 1);
    update();
}

void DefineSignalGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const int header = DefineSignalTable::kHeaderHeight;
    p.setFont(NameFont());
    p.drawText(QRect(0, 0, DefineSignalTable::kMnemonicWidth, header), Qt::AlignCenter, "Mnemonic");
    p.drawLine(0, header, width(), header);
    int x = DefineSignalTable::kMnemonicWidth;
    const int cw = CellWidth();
    for (const DefineSignalColumn& c : columns) {
        const int w = c.cells * cw;
        p.drawLine(x, 0, x, height());
        const QString title = QString::fromStdString(c.title);
        p.setFont(NameFont());
        if (QFontMetrics(NameFont()).horizontalAdvance(title) > w) {
            // Too wide for its column: written upwards.
            p.save();
            // The origin moves to the foot of the header, slightly right of the column's centre,
            // because after the turn the text's baseline runs upwards from there. The save and
            // restore around it keep the rotation away from everything drawn later.
            p.translate(x + w / 2 + 4, header - 2);
            p.rotate(-90);
            p.drawText(0, 0, title);
            p.restore();
        } else {
            p.drawText(QRect(x, 0, w, header), Qt::AlignCenter, title);
        }
        // Set again for each column, since the title has switched the painter to the name font.
        p.setFont(CellFont());
        // Here r counts rows on screen and r + topRow rows of the table. The loop ends at the
        // table's last row or at the first one that starts below the widget.
        for (int r = 0; r + topRow < DefineSignalTable::kRows; ++r) {
            const int y = header + 1 + r * DefineSignalTable::kRowPitch;
            if (y > height())
                break;
            for (int k = 0; k < c.cells; ++k)
                p.drawText(QRect(x + k * cw, y, cw, DefineSignalTable::kRowPitch), Qt::AlignCenter, "X");
        }
        x += w + 1;
    }
    p.setFont(CellFont());
    for (int r = 0; r + topRow < DefineSignalTable::kRows; ++r) {
        const int y = header + 1 + r * DefineSignalTable::kRowPitch;
        if (y > height())
            break;
        // Row numbers start at 1, so with topRow at 10 the first label is 11.
        p.drawText(QRect(0, y, DefineSignalTable::kMnemonicWidth, DefineSignalTable::kRowPitch),
                   Qt::AlignCenter, QString::number(topRow + r + 1));
    }
}

CDefineSignalDialog::CDefineSignalDialog(const signals::SignalCatalogs& catalogs, QWidget* parent)
    : QDialog(parent), names(new QComboBox(this)),
      grid(new DefineSignalGrid(DefineSignalTable::Columns(catalogs), this)),
      rows(new QScrollBar(Qt::Vertical, this)) {
    setWindowTitle("Define Signal");
    names->addItem("<New Signal>");
    names->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    auto* table = new QHBoxLayout;
    auto* scroll = new QScrollArea(this);
    // A scroll area does not stretch its widget by default, so the full table width is set here
    // and the area can scroll sideways over it.
    grid->setMinimumSize(grid->sizeHint());
    scroll->setWidget(grid);
    // Vertical movement belongs to the separate bar, which steps by rows and keeps the header in
    // view.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->addWidget(scroll, 1);
    // The same limits as the clamp in SetTopRow, so each bar position is a different top row.
    rows->setRange(0, DefineSignalTable::kRows - 1);
    rows->setSingleStep(1);
    rows->setPageStep(10);
    connect(rows, &QScrollBar::valueChanged, grid, &DefineSignalGrid::SetTopRow);
    table->addWidget(rows);
    layout->addLayout(table, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 560);
}

} // namespace display::ui
