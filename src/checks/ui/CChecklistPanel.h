#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;

namespace checks::ui {

// What the anomaly detection and backplane test views share: a checklist tree with check boxes on the
// left, the result list on the right, captions above both and the row of buttons along the bottom,
// placed as those windows lay them out. It knows nothing of either list; its owner fills it and hears
// the user's edits.
class CChecklistPanel : public QWidget {
    Q_OBJECT
public:
    struct Line {
        int level;
        QString text;
    };
    enum Button { Load, Save, ClearAll, SetAll, Options, Help, Close };

    CChecklistPanel(const QString& checklistCaption, QWidget* parent = nullptr);

    // Builds the tree: each entry under the last entry one level up, every heading expanded.
    void Fill(const std::vector<Line>& lines);
    // The boxes in entry order (depth first), set or read.
    void SetBoxes(const std::vector<bool>& ticks);
    std::vector<bool> Boxes() const;

    void ClearResults();
    // Adds a line at the end of the result list; selected when `select`.
    void AddResult(const QString& text, bool select = false);
    void SelectResult(int row);

    QTreeWidget* Tree() const { return tree; }
    QListWidget* Results() const { return results; }
    QPushButton* ButtonAt(Button button) const { return buttons[button]; }

Q_SIGNALS:
    // The user clicked or keyed a box: the boxes as the tree shows them now.
    void BoxesEdited();
    void Clicked(Button button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* checklistCaption;
    QLabel* resultsCaption;
    QTreeWidget* tree;
    QListWidget* results;
    std::vector<QTreeWidgetItem*> items; // in entry order
    std::vector<QPushButton*> buttons;
    bool filling = false;
};

} // namespace checks::ui
