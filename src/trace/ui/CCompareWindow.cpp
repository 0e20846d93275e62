#include "trace/ui/CCompareWindow.h"

#include "shell/ui/HelpPages.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace trace::ui {

namespace {

constexpr int kStepRole = Qt::UserRole;
constexpr int kPairRole = Qt::UserRole + 1;

const QColor kChangedField(255, 236, 150);
const QColor kRemoved(255, 214, 214);
const QColor kAdded(210, 245, 210);

} // namespace

CCompareWindow::CCompareWindow(Side sideA, Side sideB, const CompareOptions& options,
                               std::function<void(std::int32_t, std::int32_t)> goTo, QWidget* parent)
    : QWidget(parent, Qt::Window), a(std::move(sideA)), b(std::move(sideB)),
      result(TraceCompare::Run(a.transactions, b.transactions, options)),
      rows(a.transactions, b.transactions, a.firstSampleNumber, b.firstSampleNumber), goTo(std::move(goTo)) {
    setWindowTitle("Compare");
    setAttribute(Qt::WA_DeleteOnClose);
    shell::ui::InstallHelpKey(this, "trace-compare.html");
    auto* layout = new QVBoxLayout(this);
    summary = new QLabel(this);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    tree = new QTreeWidget(this);
    tree->setColumnCount(CompareRows::kColumns);
    QStringList titles;
    for (int c = 0; c < CompareRows::kColumns; ++c)
        titles << CompareRows::ColumnTitle(c);
    tree->setHeaderLabels(titles);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(false);
    tree->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(tree, 1);
    auto* buttons = new QHBoxLayout;
    previousButton = new QPushButton("&Previous Difference", this);
    nextButton = new QPushButton("&Next Difference", this);
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(previousButton, &QPushButton::clicked, this, &CCompareWindow::PreviousDifference);
    connect(nextButton, &QPushButton::clicked, this, &CCompareWindow::NextDifference);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { GoTo(item); });
    connect(tree, &QTreeWidget::itemExpanded, this, &CCompareWindow::OpenRun);
    Fill();
    resize(980, 520);
}

void CCompareWindow::Fill() {
    QString text = QString("A: %1 (%2 transactions)\nB: %3 (%4 transactions)\n")
                       .arg(a.title)
                       .arg(a.transactions.size())
                       .arg(b.title)
                       .arg(b.transactions.size());
    if (result.Equal())
        text += "The traces are equal.";
    else
        text += QString("%1 difference%2.")
                    .arg(result.DifferenceCount())
                    .arg(result.DifferenceCount() == 1 ? "" : "s");
    if (result.Approximate())
        text += " The traces differ too much to align: past their common start and end the transactions are "
                "paired in order.";
    summary->setText(text);

    const std::vector<CompareStep>& steps = result.Steps();
    for (std::size_t s = 0; s < steps.size(); ++s) {
        auto* item = new QTreeWidgetItem(tree);
        item->setData(0, kStepRole, static_cast<int>(s));
        item->setData(0, kPairRole, -1);
        FillRow(item, rows.StepRow(steps[s]), steps[s].kind);
        if (steps[s].kind == CompareStep::Kind::Equal)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Widths for the widest texts the columns usually hold; the data column takes the rest.
    const QFontMetrics metrics(tree->font());
    static constexpr const char* kWidest[] = {
        "changed ", "-1000000 ", "-1000000 ", "Mem Wr & Inv  ", "00000000 AM 00 ", "", "target abort  "};
    for (int c = 0; c < CompareRows::kColumns; ++c)
        if (c != CompareRows::kData)
            tree->setColumnWidth(c, metrics.horizontalAdvance(kWidest[c]) + 24);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(CompareRows::kData, QHeaderView::Stretch);
    previousButton->setEnabled(!result.Equal());
    nextButton->setEnabled(!result.Equal());
    if (!result.Equal())
        SelectStep(result.NextDifference(-1));
}

void CCompareWindow::FillRow(QTreeWidgetItem* item, const CompareRows::Row& row, CompareStep::Kind kind) {
    for (int c = 0; c < CompareRows::kColumns; ++c) {
        const CompareRows::Cell& cell = row[static_cast<std::size_t>(c)];
        item->setText(c, QString::fromStdString(cell.text));
        if (kind == CompareStep::Kind::Removed)
            item->setBackground(c, kRemoved);
        else if (kind == CompareStep::Kind::Added)
            item->setBackground(c, kAdded);
        else if (cell.differs)
            item->setBackground(c, kChangedField);
    }
}

void CCompareWindow::OpenRun(QTreeWidgetItem* item) {
    if (item->parent() != nullptr || item->childCount() > 0)
        return;
    const int s = item->data(0, kStepRole).toInt();
    const CompareStep& step = result.Steps()[static_cast<std::size_t>(s)];
    const int shown = std::min(step.count, kMaxPairsShown);
    QList<QTreeWidgetItem*> children;
    for (int k = 0; k < shown; ++k) {
        auto* child = new QTreeWidgetItem;
        child->setData(0, kStepRole, s);
        child->setData(0, kPairRole, k);
        FillRow(child, rows.EqualPairRow(step, k), CompareStep::Kind::Equal);
        children << child;
    }
    if (step.count > shown) {
        auto* more = new QTreeWidgetItem;
        more->setData(0, kStepRole, s);
        more->setData(0, kPairRole, -1);
        more->setText(CompareRows::kCommand, QString("... %1 more").arg(step.count - shown));
        children << more;
    }
    item->addChildren(children);
}

int CCompareWindow::CurrentStep() const {
    const QTreeWidgetItem* item = tree->currentItem();
    return item ? item->data(0, kStepRole).toInt() : -1;
}

void CCompareWindow::SelectStep(int step) {
    if (step < 0 || step >= tree->topLevelItemCount())
        return;
    QTreeWidgetItem* item = tree->topLevelItem(step);
    tree->setCurrentItem(item);
    tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void CCompareWindow::NextDifference() {
    const int next = result.NextDifference(CurrentStep());
    SelectStep(next >= 0 ? next : result.NextDifference(-1));
}

void CCompareWindow::PreviousDifference() {
    const int current = CurrentStep();
    const int previous =
        result.PreviousDifference(current < 0 ? static_cast<int>(result.Steps().size()) : current);
    SelectStep(previous >= 0 ? previous : result.PreviousDifference(static_cast<int>(result.Steps().size())));
}

void CCompareWindow::GoTo(QTreeWidgetItem* item) {
    if (item == nullptr || !goTo)
        return;
    const int s = item->data(0, kStepRole).toInt();
    if (s < 0 || s >= static_cast<int>(result.Steps().size()))
        return;
    const CompareStep& step = result.Steps()[static_cast<std::size_t>(s)];
    const int k = std::max(0, item->data(0, kPairRole).toInt());
    std::int32_t ia = step.a >= 0 ? step.a + (step.kind == CompareStep::Kind::Equal ? k : 0) : -1;
    std::int32_t ib = step.b >= 0 ? step.b + (step.kind == CompareStep::Kind::Equal ? k : 0) : -1;
    // A transaction one side does not have: that side goes to where the next one it has lines up.
    for (std::size_t t = static_cast<std::size_t>(s) + 1; t < result.Steps().size() && (ia < 0 || ib < 0);
         ++t) {
        if (ia < 0)
            ia = result.Steps()[t].a;
        if (ib < 0)
            ib = result.Steps()[t].b;
    }
    goTo(rows.SampleA(ia), rows.SampleB(ib));
}

} // namespace trace::ui
