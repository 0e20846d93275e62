#pragma once

#include "link/BoardCapabilities.h"
#include "performance/PerformanceSetup.h"
#include "performance/PerformanceSetupFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>

namespace platform {
class MessageSink;
}

namespace performance::ui {

// "Performance Setup": edits a working copy of a performance document's setup (the name, the update
// interval, bar or pie, the grid, and for each item A..H its type, cycle, address range, colour and pen
// style), loads and saves it as a setup file, and hands it back on OK.
class CPerformanceSetupDialog : public QDialog {
    Q_OBJECT
public:
    CPerformanceSetupDialog(const PerformanceSetup& setup, const analyzer::BoardCapabilities& board,
                            const PerformanceSetupFile& files, platform::MessageSink& messages,
                            QWidget* parent = nullptr);

    // The working copy; after OK, what the document takes.
    const PerformanceSetup& Working() const { return working; }
    // Loads the named file into the working copy (LoadSetupFile); false when it cannot be read.
    bool LoadSetup(const std::string& name);

    // The pickers the buttons open; tests replace them. An empty path or an invalid colour is a cancel.
    std::function<QString()> askSetupPath;
    std::function<QColor(const QColor& initial)> askColor;
    std::function<int(QWidget* button)> askStyle;
    std::function<bool(std::uint64_t& address)> askAddress;

    QLineEdit* Name() const { return name; }
    QComboBox* Interval() const { return interval; }
    QRadioButton* Pie() const { return pie; }
    QCheckBox* Grid() const { return grid; }
    QComboBox* TypeList(int item) const { return rows[item].type; }
    QComboBox* CycleList(int item) const { return rows[item].cycle; }
    QPushButton* LowButton(int item) const { return rows[item].low; }
    QPushButton* HighButton(int item) const { return rows[item].high; }
    QPushButton* ColorButton(int item) const { return rows[item].color; }
    QPushButton* StyleButton(int item) const { return rows[item].style; }
    QPushButton* LoadButton() const { return loadButton; }
    QPushButton* SaveButton() const { return saveButton; }
    QPushButton* ClearButton() const { return clearButton; }

    void Save();
    void Load();
    void Clear();
    void accept() override;

private:
    struct Row {
        QComboBox* type = nullptr;
        QComboBox* cycle = nullptr;
        QPushButton* low = nullptr;
        QPushButton* high = nullptr;
        QPushButton* color = nullptr;
        QPushButton* style = nullptr;
    };

    void Build();
    void Refresh();
    void RefreshAddresses(int item);
    void RefreshLook(int item);
    void TakeControls();
    void EditAddress(int item, bool high);

    PerformanceSetup working;
    analyzer::BoardCapabilities board;
    const PerformanceSetupFile& files;
    platform::MessageSink& messages;
    bool nameEdited = false;

    QLineEdit* name = nullptr;
    QComboBox* interval = nullptr;
    QRadioButton* bar = nullptr;
    QRadioButton* pie = nullptr;
    QCheckBox* grid = nullptr;
    std::array<Row, PerformanceSetup::kItems> rows;
    QPushButton* loadButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* clearButton = nullptr;
};

} // namespace performance::ui
