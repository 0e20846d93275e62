#pragma once

#include "display/SignalMenuModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
class SignalDef;
} // namespace signals

namespace display::ui {

// "Change Signal": picks a catalog entry (a bus signal with a bit range, or a decoded signal), its
// radix, whether its value is shown and its colour, for the clicked signal or for a new one.
class CChangeSignalDialog : public QDialog {
    Q_OBJECT
public:
    // OK stores the chosen colour on `signal` and as its catalog entry's default, so `catalogs` is
    // written to.
    CChangeSignalDialog(signals::SignalCatalogs& catalogs, signals::SignalDef* signal, signals::ListKind kind,
                        platform::MessageSink& messages, QWidget* parent = nullptr);

    // The result: whether an entry was chosen that replaces (or, without a signal, is inserted), and
    // the fields.
    bool HasEntry() const { return hasEntry; }
    const SignalChoice& Choice() const { return choice; }
    int Lsb() const { return lsb->value(); }
    int Msb() const { return msb->value(); }
    int Radix() const;
    bool ShowValue() const { return showValue->isChecked(); }
    std::uint32_t Colour() const { return colour; }

    QComboBox* TypeList() const { return typeList; }
    QComboBox* NameList() const { return nameList; }
    QSpinBox* LsbField() const { return lsb; }
    QSpinBox* MsbField() const { return msb; }
    QComboBox* RadixList() const { return radixList; }
    void SetColour(std::uint32_t bgr);

    void accept() override;

private:
    void FillNames();
    void NameChosen(int index);
    void PaintSwatch();

    signals::SignalCatalogs& catalogs;
    signals::SignalDef* signal;
    signals::ListKind kind;
    platform::MessageSink& messages;
    std::vector<SignalChoice> entries;
    SignalChoice choice;
    bool hasEntry = false;
    std::uint32_t colour = 0;
    QComboBox* typeList;
    QComboBox* nameList;
    QSpinBox* msb;
    QSpinBox* lsb;
    QComboBox* radixList;
    QCheckBox* showValue;
    QPushButton* colourButton;
};

} // namespace display::ui
