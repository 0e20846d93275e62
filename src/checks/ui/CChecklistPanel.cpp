#include "checks/ui/CChecklistPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>

namespace checks::ui {

namespace {

struct ButtonPlace {
    const char* text;
    int x;
};
// Along the bottom, 70 by 25, in this order.
constexpr ButtonPlace kButtons[] = {{"&Load", 10},     {"&Save", 90},  {"&Clear All", 170}, {"&Set All", 250},
                                    {"&Options", 370}, {"&Help", 460}, {"&Close", 550}};
constexpr int kButtonWidth = 70, kButtonHeight = 25, kBottomGap = 5;
constexpr int kListTop = 45, kListBottomGap = 50, kLeft = 10, kBetween = 20;

} // namespace

CChecklistPanel::CChecklistPanel(const QString& caption, QWidget* parent)
    : QWidget(parent), checklistCaption(new QLabel(caption, this)),
      resultsCaption(new QLabel("Test Results", this)), tree(new QTreeWidget(this)),
      results(new QListWidget(this)) {
    for (QLabel* label : {checklistCaption, resultsCaption})
        label->setAlignment(Qt::AlignCenter);
    tree->setHeaderHidden(true);
    tree->setObjectName("checklist");
    results->setObjectName("results");
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        auto* button = new QPushButton(kButtons[i].text, this);
        buttons.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, i] { Q_EMIT Clicked(static_cast<Button>(i)); });
    }
    // A box changed by a click or a key; changes made while filling are the panel's own.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) {
        if (!filling)
            Q_EMIT BoxesEdited();
    });
    setMinimumSize(640, 240);
}

void CChecklistPanel::Fill(const std::vector<Line>& lines) {
    filling = true;
    tree->clear();
    items.clear();
    std::vector<QTreeWidgetItem*> lastAt;
    for (const Line& line : lines) {
        const auto level = static_cast<std::size_t>(std::max(line.level, 0));
        QTreeWidgetItem* parent = level > 0 && level - 1 < lastAt.size() ? lastAt[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, line.text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        lastAt.resize(level + 1);
        lastAt[level] = item;
        items.push_back(item);
    }
    tree->expandAll();
    if (!items.empty())
        tree->scrollToItem(items.front());
    filling = false;
}

void CChecklistPanel::SetBoxes(const std::vector<bool>& ticks) {
    filling = true;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setCheckState(0, i < ticks.size() && ticks[i] ? Qt::Checked : Qt::Unchecked);
    filling = false;
}

std::vector<bool> CChecklistPanel::Boxes() const {
    std::vector<bool> ticks;
    for (const QTreeWidgetItem* item : items)
        ticks.push_back(item->checkState(0) == Qt::Checked);
    return ticks;
}

void CChecklistPanel::ClearResults() {
    results->clear();
}

void CChecklistPanel::AddResult(const QString& text, bool select) {
    results->addItem(text);
    if (select)
        results->setCurrentRow(results->count() - 1);
    results->scrollToBottom();
}

void CChecklistPanel::SelectResult(int row) {
    if (row >= 0 && row < results->count())
        results->setCurrentRow(row);
}

void CChecklistPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    const int listWidth = std::max(w / 2 - 20, 50);
    const int listHeight = std::max(h - kListBottomGap - kListTop, 20);
    const int rightX = kLeft + listWidth + kBetween;
    tree->setGeometry(kLeft, kListTop, listWidth, listHeight);
    results->setGeometry(rightX, kListTop, listWidth, listHeight);
    checklistCaption->setGeometry(kLeft, 5, listWidth, 20);
    resultsCaption->setGeometry(rightX, 5, listWidth, 20);
    const int y = h - kBottomGap - kButtonHeight;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(kButtons[i].x, y, kButtonWidth, kButtonHeight);
}

} // namespace checks::ui
