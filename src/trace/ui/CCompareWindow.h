#pragma once

#include "trace/BusTransaction.h"
#include "trace/CompareRows.h"
#include "trace/TraceCompare.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace trace::ui {

// "Compare": the result of comparing two traces by bus transaction. Equal runs are listed collapsed
// (they open into their pairs), differences in full: changed transactions with the differing fields
// highlighted, removed and added ones on their own side. Next Difference and Previous Difference walk
// the differences; a double click moves both traces' windows to the transaction.
class CCompareWindow : public QWidget {
    Q_OBJECT
public:
    struct Side {
        QString title;
        std::vector<BusTransaction> transactions;
        std::int32_t firstSampleNumber = 0;
    };
    // `goTo` moves the traces' windows to sample indexes of A and B (-1 where a side has none).
    CCompareWindow(Side a, Side b, const CompareOptions& options,
                   std::function<void(std::int32_t, std::int32_t)> goTo, QWidget* parent = nullptr);

    const TraceCompare& Result() const { return result; }
    QTreeWidget* Tree() const { return tree; }
    QLabel* Summary() const { return summary; }
    QPushButton* NextButton() const { return nextButton; }
    QPushButton* PreviousButton() const { return previousButton; }
    // The step of the selected row; -1 when none is.
    int CurrentStep() const;

    void NextDifference();
    void PreviousDifference();
    // What a double click on the item does.
    void GoTo(QTreeWidgetItem* item);

    // Most pairs an equal run lists when it is opened.
    static constexpr int kMaxPairsShown = 2000;

private:
    void Fill();
    void FillRow(QTreeWidgetItem* item, const CompareRows::Row& row, CompareStep::Kind kind);
    void OpenRun(QTreeWidgetItem* item);
    void SelectStep(int step);

    Side a, b;
    TraceCompare result;
    CompareRows rows;
    std::function<void(std::int32_t, std::int32_t)> goTo;
    QLabel* summary;
    QTreeWidget* tree;
    QPushButton* previousButton;
    QPushButton* nextButton;
};

} // namespace trace::ui
