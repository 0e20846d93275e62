#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace signals {
class SignalDef;
class SignalList;
} // namespace signals

namespace display::ui {

// A pattern list shown as a grid: one column per signal, one row per pattern word (an event of the
// trace setup), each cell the signal's wanted value in that word with "X" for don't care. A click on
// a cell edits it: single bits step X → 0 → 1 → X, groups open the Value dialog, decoded signals
// offer their pattern names.
class PatternPane : public QWidget {
    Q_OBJECT
public:
    PatternPane(signals::SignalList& list, const QString& label, const QString& rowFormat, int words,
                QWidget* parent = nullptr);

    void Refresh() { update(); }
    // The cell text of signal column `column` in word `word`.
    QString CellText(const signals::SignalDef& signal, int word) const;
    // Edits one cell as a click does (single bits and groups; decoded cells take `patternIndex`).
    void EditCell(signals::SignalDef& signal, int word, int patternIndex = -1);
    std::vector<signals::SignalDef*> Columns() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void Edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    int ColumnWidth(const signals::SignalDef& signal) const;

    signals::SignalList& list;
    QString label;
    QString rowFormat;
    int words;
    int labelWidth = 70;
    QFont valueFont;
};

// Sets word `word` of the members that decoded pattern `index` of `signal` uses to that pattern's bits.
void SetPatternValue(signals::SignalList& list, signals::SignalDef& signal, int word, int index);

} // namespace display::ui
