#pragma once

#include <QComboBox>
#include <QDialog>

#include <optional>

namespace exerciser::ui {

// "Master Options": the bus request level of a VME-family board, one of four levels.
class CMasterOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `selection` is the level shown at first, -1 for none.
    explicit CMasterOptionsDialog(int selection, QWidget* parent = nullptr);

    QComboBox* Levels() const { return levels; }
    // Runs the dialog: the selection on OK (-1 for none), nothing on Cancel.
    static std::optional<int> Ask(int selection, QWidget* parent = nullptr);

private:
    QComboBox* levels;
};

} // namespace exerciser::ui
