#pragma once

#include "display/ui/SignalMenu.h"
#include "signals/SignalDef.h"

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace signals {
class SignalList;
}

namespace display::ui {

// A pattern list shown as a grid: one column per signal, one row per pattern word (an event of the
// trace setup), each cell the signal's wanted value in that word with "X" for don't care. A click on
// a cell edits it: single bits step X → 0 → 1 → X, groups open the Value dialog, commands the Command
// dialog, other decoded signals offer their pattern names. The header selects, resizes and moves
// columns like the state listing's and opens the signal menu.
class PatternPane : public QWidget {
    Q_OBJECT
public:
    PatternPane(signals::SignalList& list, const QString& label, const QString& rowFormat, int words,
                QWidget* parent = nullptr);

    void Refresh() { update(); }
    // What the signal menu needs (catalogs, messages); without it the header has no menu.
    void SetMenuContext(const SignalMenu::Context& context, bool vmeBoard);
    // The cell text of `signal` in word `word`.
    QString CellText(const signals::SignalDef& signal, int word) const;
    // Edits one cell as a click does (decoded cells other than commands take `patternIndex`).
    void EditCell(signals::SignalDef& signal, int word, int patternIndex = -1);
    std::vector<signals::SignalDef*> Columns() const;
    void AutoSizeColumns();
    void SetHorizontalOffset(int x);
    int HorizontalOffset() const { return offset; }
    int TotalWidth() const;
    int LabelWidth() const { return labelWidth; }
    int CharWidth() const { return charWidth; }
    // The process-wide current cell: the word and signal under the pointer.
    static int CurrentWord();
    static const signals::SignalDef* CurrentSignal();
    QSize sizeHint() const override;

Q_SIGNALS:
    // After every edit, for the host (the trace setup marks itself modified).
    void Edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Label, Column, Move };
    struct Cell {
        int word = -1;
        signals::SignalDef* signal = nullptr;
    };

    void Rebuild();
    Cell CellAt(int x, int y) const;
    signals::SignalDef* HeaderColumnAt(int x, int* kind, int* leftEdge) const;
    void Select(signals::SignalDef& column, Qt::KeyboardModifiers modifiers);
    void OpenCellEditor(signals::SignalDef& signal, int word, const QPoint& globalPos);

    signals::SignalList& list;
    QString label;
    QString rowFormat;
    int words;
    int labelWidth = 70;
    int charWidth = 8;
    int offset = 0;
    QFont valueFont;
    QFont headerFont;
    SignalMenu::Context menuContext;
    bool hasMenu = false;
    bool vme = false;
    signals::SignalDef* anchor = nullptr;
    Drag drag = Drag::None;
    signals::SignalDef* dragColumn = nullptr;
    int dragLeft = 0;
    Cell pressed;
};

// Sets word `word` of the members that decoded pattern `index` of `signal` uses to that pattern's bits.
void SetPatternValue(signals::SignalList& list, signals::SignalDef& signal, int word, int index);

} // namespace display::ui
