/*
 * Lets the user pick a catalog entry with its bit range, radix, value display and colour, and
 * offers the result through getters. The type list drives FillNames, which rebuilds the entries
 * and the name list together, so a row in the list is also an index into the entries. NameChosen
 * then copies that entry into the choice and sets up the range fields for it. On OK, accept writes
 * colour, radix and value display to an existing signal, checks the range, and records in hasEntry
 * whether the caller has an entry to put in.
 */
#include "display/ui/CChangeSignalDialog.h"

#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalDef.h"
#include "signals/SignalListEditing.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>

namespace display::ui {

// The catalogs, the signal and the message sink are held by reference or pointer, so they must
// outlive the dialog. A null signal means a new one is being defined.
CChangeSignalDialog::CChangeSignalDialog(signals::SignalCatalogs& catalogs, signals::SignalDef* signal,
                                         signals::ListKind kind, platform::MessageSink& messages,
                                         QWidget* parent)
    : QDialog(parent), catalogs(catalogs), signal(signal), kind(kind), messages(messages),
      typeList(new QComboBox(this)), nameList(new QComboBox(this)), msb(new QSpinBox(this)),
      lsb(new QSpinBox(this)), radixList(new QComboBox(this)),
      showValue(new QCheckBox("Show Trace Values", this)), colourButton(new QPushButton(this)) {
    setWindowTitle("Change Signal");
    auto* layout = new QVBoxLayout(this);
    auto* signalGroup = new QGroupBox("Signal", this);
    auto* form = new QFormLayout(signalGroup);
    typeList->addItems({"ALL", "BUS", "DECODED", "DEFINED"});
    form->addRow("Type", typeList);
    form->addRow("Name", nameList);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("[", this));
    range->addWidget(msb);
    range->addWidget(new QLabel(":", this));
    range->addWidget(lsb);
    range->addWidget(new QLabel("]", this));
    form->addRow("Range", range);
    layout->addWidget(signalGroup);
    auto* values = new QGroupBox("Values", this);
    auto* valuesForm = new QFormLayout(values);
    radixList->addItems({"Binary", "Hex", "Octal"});
    valuesForm->addRow("Radix", radixList);
    valuesForm->addRow(showValue);
    layout->addWidget(values);
    auto* colourGroup = new QGroupBox("Trace Color", this);
    auto* colourLayout = new QHBoxLayout(colourGroup);
    colourButton->setObjectName("color");
    colourButton->setText("Color");
    colourLayout->addWidget(colourButton);
    layout->addWidget(colourGroup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangeSignalDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    if (signal) {
        colour = signal->color;
        radixList->setCurrentIndex(ChangeSignalModel::StartRadix(signal->radix));
        showValue->setChecked(signal->showValue);
    } else {
        // Row 1 is Hex; the colour of a new signal stays 0, which is black.
        radixList->setCurrentIndex(1);
    }
    PaintSwatch();
    // The type must be set before FillNames, which reads the list's current row.
    typeList->setCurrentIndex(ChangeSignalModel::LastTypeFilter());
    FillNames();
    // QComboBox emits activated only when the user picks a row, not when code sets the index, so
    // filling the lists does not call these handlers. The filter is stored for the next dialog,
    // whose constructor starts from it.
    connect(typeList, &QComboBox::activated, this, [this](int index) {
        ChangeSignalModel::LastTypeFilter() = index;
        FillNames();
    });
    connect(nameList, &QComboBox::activated, this, &CChangeSignalDialog::NameChosen);
    connect(colourButton, &QPushButton::clicked, this, [this] {
        // The colour is packed with red in the low byte, then green, then blue: red 255, green
        // 128, blue 0 is 0x0080FF.
        const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(start, this);
        // Cancelling the colour dialog returns an invalid colour, which leaves the present one in
        // place.
        if (chosen.isValid())
            SetColour(
                static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    });
}

void CChangeSignalDialog::SetColour(std::uint32_t bgr) {
    colour = bgr;
    PaintSwatch();
}

void CChangeSignalDialog::PaintSwatch() {
    QPixmap swatch(40, 14);
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    colourButton->setIcon(QIcon(swatch));
    // Without this the button would scale the swatch down to its default icon size.
    colourButton->setIconSize(swatch.size());
}

// Maps rows to radix constants, so the cases must follow the order in which the constructor adds
// Binary, Hex and Octal. Any other row, including -1 for no selection, gives hex.
int CChangeSignalDialog::Radix() const {
    switch (radixList->currentIndex()) {
    case 0:
        return signals::kBinary;
    case 2:
        return signals::kOctal;
    default:
        return signals::kHex;
    }
}

void CChangeSignalDialog::FillNames() {
    entries = ChangeSignalModel::Entries(catalogs, kind, typeList->currentIndex());
    nameList->clear();
    for (const SignalChoice& e : entries)
        nameList->addItem(QString::fromStdString(e.Name()));
    const int index = ChangeSignalModel::InitialIndex(entries, signal);
    nameList->setCurrentIndex(index);
    // This has to run before the range is read from the signal, because it resets both fields to
    // the entry's full range.
    NameChosen(index);
    // An existing multi-bit signal keeps its own range as the start.
    if (signal && index >= 0 && entries[static_cast<std::size_t>(index)].MultiBit() && signal->grouped &&
        !signal->Decoded()) {
        const signals::BusSignal& bus = *entries[static_cast<std::size_t>(index)].bus;
        // The range is parsed from the group name: a name ending in "[15:8]" sets the fields to 15
        // and 8. With no bracket, or fewer than two numbers after it, the full range set by
        // NameChosen stays.
        const auto open = signal->groupName.find('[');
        int hi = bus.highBit, lo = bus.lowBit;
        if (open != std::string::npos &&
            std::sscanf(signal->groupName.c_str() + open, "[%d:%d]", &hi, &lo) == 2) {
            msb->setValue(hi);
            lsb->setValue(lo);
        }
    }
}

void CChangeSignalDialog::NameChosen(int index) {
    // An empty list gives index -1. The choice is then cleared, so accept finds neither a bus nor
    // a decoded signal and reports no entry.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        choice = {};
        return;
    }
    choice = entries[static_cast<std::size_t>(index)];
    if (choice.MultiBit()) {
        for (QSpinBox* box : {msb, lsb}) {
            box->setEnabled(true);
            // The fields take any number; OK checks it against the signal's bits.
            box->setRange(-1024, 1024);
            box->setSpecialValueText({});
        }
        msb->setValue(choice.bus->highBit);
        lsb->setValue(choice.bus->lowBit);
        showValue->setChecked(true);
    } else {
        for (QSpinBox* box : {msb, lsb}) {
            // The range 0 to 0 forces the value to 0, which is also the minimum, and a spin box
            // shows its special text at the minimum. The disabled fields therefore look blank,
            // while Lsb and Msb return 0.
            box->setEnabled(false);
            box->setRange(0, 0);
            box->setSpecialValueText(" ");
        }
        showValue->setChecked(choice.decoded != nullptr);
    }
}

void CChangeSignalDialog::accept() {
    if (signal) {
        signals::SetColor(*signal, colour, catalogs);
        signal->radix = Radix();
        signal->showValue = ShowValue();
    }
    // Cleared at each OK, so a refused range or an empty choice cannot leave an earlier result
    // behind.
    hasEntry = false;
    if (choice.bus || choice.decoded) {
        const int l = lsb->value();
        const int m = msb->value();
        const std::string message = ChangeSignalModel::RangeMessage(choice, l, m);
        // A message means the range was refused. Returning before QDialog::accept keeps the dialog
        // open for another try.
        if (!message.empty()) {
            messages.Show(message);
            return;
        }
        hasEntry = ChangeSignalModel::ReplacesSignal(signal, choice, l, m);
    }
    QDialog::accept();
}

} // namespace display::ui
