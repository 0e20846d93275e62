/*
 * Edits a copy of the bus configuration and hands it on only when OK is pressed. The constructor
 * fills the widgets from the loaded form, and accept builds the result from the loaded fields plus
 * the current selections; Cancel skips that step. The link and profile are held by reference and
 * must outlive the dialog.
 */
#include "app/ui/CBusConfigDialog.h"

#include "app/BusConfigForm.h"
#include "link/AnalyzerLink.h"
#include "link/BoardModel.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <climits>

namespace app::ui {

CBusConfigDialog::CBusConfigDialog(analyzer::AnalyzerLink& link, platform::Profile& profile, QWidget* parent)
    : QDialog(parent), link(link), profile(profile) {
    setWindowTitle("Bus Configuration");
    const BusConfigForm form = BusConfigForm::Load(link, profile);
    // Kept whole so that accept can pass on the fields that have no widget here, such as
    // masterLock, unchanged.
    loaded = form.fields;

    auto* group = new QGroupBox("Bus", this);
    mode = new QComboBox(group);
    mode->setObjectName("mode");
    // The mode number travels as item data, because the list position need not equal it: with
    // modes 0 and 2, position 1 stands for 2.
    for (int m : form.modes)
        mode->addItem(QString::fromStdString(analyzer::BusModeName(m)), m);
    mode->setCurrentIndex(form.modeIndex);
    width = new QComboBox(group);
    width->setObjectName("width");
    width->addItems({"32 bit", "64 bit"});
    width->setCurrentIndex(form.widthIndex);
    voltage = new QComboBox(group);
    voltage->setObjectName("voltage");
    voltage->addItems({"5.0V", "3.3V"});
    voltage->setCurrentIndex(form.voltageIndex);
    frequency = new QSpinBox(group);
    frequency->setObjectName("frequency");
    // Set before the value, since a spin box clamps to its range, by default 0 to 99: 133 would
    // turn into 99.
    frequency->setRange(INT_MIN, INT_MAX);
    frequency->setValue(form.fields.busFrequency);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Mode", group), 0, 0);
    grid->addWidget(mode, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Width", group), 1, 0);
    grid->addWidget(width, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Voltage", group), 2, 0);
    grid->addWidget(voltage, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Frequency", group), 3, 0);
    grid->addWidget(frequency, 3, 1);
    grid->addWidget(new QLabel("MHz", group), 3, 2);

    save = new QCheckBox("&Save Configuration", this);
    save->setObjectName("save");
    save->setChecked(form.save);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(save);
    layout->addWidget(buttons);
    shell::ui::InstallHelpKey(this, shell::ui::help::kBusConfiguration);
}

void CBusConfigDialog::accept() {
    analyzer::BusConfig fields = loaded;
    // An index of -1 means nothing is selected; the loaded value then stays instead of being
    // overwritten by 0 or -1.
    if (mode->currentIndex() >= 0)
        fields.busMode = mode->currentData().toInt();
    if (width->currentIndex() >= 0)
        fields.busWidth = width->currentIndex();
    if (voltage->currentIndex() >= 0)
        fields.busVoltage = voltage->currentIndex();
    fields.busFrequency = frequency->value();
    BusConfigForm::Apply(link, profile, fields, save->isChecked());
    QDialog::accept();
}

} // namespace app::ui
