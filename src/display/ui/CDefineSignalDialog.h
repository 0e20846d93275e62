#pragma once

#include "display/DefineSignalTable.h"

#include <QComboBox>
#include <QDialog>
#include <QScrollBar>
#include <QWidget>

#include <vector>

namespace signals {
class SignalCatalogs;
}

namespace display::ui {

// The table of the Define Signal dialog: a Mnemonic column and a column per bus signal, 128 rows of
// "X" cells.
class DefineSignalGrid : public QWidget {
    Q_OBJECT
public:
    DefineSignalGrid(std::vector<DefineSignalColumn> columns, QWidget* parent = nullptr);
    void SetTopRow(int row);
    int TopRow() const { return topRow; }
    const std::vector<DefineSignalColumn>& Columns() const { return columns; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DefineSignalColumn> columns;
    int topRow = 0;
};

// "Define Signal": shows the bus signals as a table for defining mnemonics; nothing is stored.
class CDefineSignalDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDefineSignalDialog(const signals::SignalCatalogs& catalogs, QWidget* parent = nullptr);
    DefineSignalGrid* Grid() const { return grid; }
    QScrollBar* RowBar() const { return rows; }
    QComboBox* NameList() const { return names; }

private:
    QComboBox* names;
    DefineSignalGrid* grid;
    QScrollBar* rows;
};

} // namespace display::ui
