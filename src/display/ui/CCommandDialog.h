#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

#include <string>
#include <vector>

namespace signals {
struct DecodedSignal;
}

namespace display::ui {

// "Command": picks the command of a pattern cell, with "DAC" for the dual-address forms (hidden on
// VME boards).
class CCommandDialog : public QDialog {
    Q_OBJECT
public:
    CCommandDialog(const signals::DecodedSignal& entry, const std::string& currentName, bool vmeBoard,
                   QWidget* parent = nullptr);

    // The pattern the choice means; -1 for none.
    int Result() const;
    QComboBox* Commands() const { return commands; }
    QCheckBox* DacBox() const { return dac; }

private:
    const signals::DecodedSignal& entry;
    std::vector<int> offered;
    QComboBox* commands;
    QCheckBox* dac;
    bool vme;
};

} // namespace display::ui
