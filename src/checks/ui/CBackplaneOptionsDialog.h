#pragma once

#include <QDialog>

class QRadioButton;

namespace checks::ui {

// "Backplane Options": the sensitivity the analyzer senses lines with (0 normal, 1 high, 2 low).
class CBackplaneOptionsDialog : public QDialog {
    Q_OBJECT
public:
    CBackplaneOptionsDialog(int sensitivity, QWidget* parent = nullptr);

    int Sensitivity() const;
    QRadioButton* Choice(int sensitivity) const { return choices[sensitivity]; }

private:
    QRadioButton* choices[3];
};

} // namespace checks::ui
