#pragma once

#include "display/ValueEditor.h"

#include <QDialog>
#include <QRadioButton>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace display::ui {

// The digit field of the Value dialog: the value's digits with a cursor on one of them.
class CValueDigitField : public QWidget {
    Q_OBJECT
public:
    CValueDigitField(ValueEditor& editor, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ValueEditor& editor;
};

// "Value": edits a value of up to 64 bits digit by digit, with don't-care digits, in hex, octal or
// binary. On OK the caller's bytes hold the edited value and mask.
class CValueDialog : public QDialog {
    Q_OBJECT
public:
    CValueDialog(const std::vector<std::uint8_t>& value, const std::vector<std::uint8_t>& mask, int bitCount,
                 int radix, QWidget* parent = nullptr);

    // Runs the dialog; true on OK, with `value` and `mask` replaced by the edited bits.
    static bool Edit(std::vector<std::uint8_t>& value, std::vector<std::uint8_t>& mask, int bitCount,
                     int radix, QWidget* parent = nullptr);

    ValueEditor& Editor() { return editor; }
    CValueDigitField* Field() const { return field; }
    QRadioButton* RadixButton(int radix) const;

private:
    void SetRadix(int radix);

    ValueEditor editor;
    CValueDigitField* field;
    QRadioButton* hex;
    QRadioButton* octal;
    QRadioButton* binary;
};

} // namespace display::ui
