#include "app/ui/CSetupDialog.h"

#include "app/SetupChoices.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <algorithm>

namespace app::ui {

namespace keys = platform::keys;

CSetupDialog::CSetupDialog(analyzer::AnalyzerLink& link, platform::Profile& profile,
                           platform::MessageSink& messages, QWidget* parent,
                           const std::vector<std::string>* systemDevices)
    : QDialog(parent), link(link), profile(profile), messages(messages) {
    setWindowTitle("Setup");
    auto* group = new QGroupBox("Serial Port", this);
    ports = new QComboBox(group);
    ports->setObjectName("port");
    rates = new QComboBox(group);
    rates->setObjectName("baudRate");
    network = new QLineEdit(QString::fromStdString(SetupNetworkText(profile)), group);
    network->setObjectName("networkPort");
    network->setPlaceholderText(kNetworkPortHint);
    // Wide enough for a host name of a lab network with its port, so the name is read whole.
    network->setMinimumWidth(
        network->fontMetrics().horizontalAdvance("rfc2217://analyzer-03.rack.lab:65535 "));
    auto* form = new QFormLayout(group);
    form->addRow("Port", ports);
    form->addRow("Network Port", network);
    form->addRow("Baud Rate", rates);

    const std::string stored = profile.GetString(keys::kSetup, keys::kComPort, keys::kDefaultComPort);
    std::vector<std::string> devices = systemDevices ? *systemDevices : FindSerialDevices();
    // A device chosen earlier (a pseudo-terminal, an adapter now unplugged) stays selectable.
    if (stored.rfind("/dev/", 0) == 0 && std::find(devices.begin(), devices.end(), stored) == devices.end())
        devices.push_back(stored);
    const std::vector<std::string> list = SetupPortList(devices);
    for (const std::string& p : list)
        ports->addItem(QString::fromStdString(p));
    ports->setCurrentIndex(
        SetupPortIndex(list, profile.GetString(keys::kSetup, keys::kComPort, keys::kDefaultComPort)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    FillRates();
    rates->setCurrentIndex(
        SetupRateIndex(SetupRates(PortDriverMaxRate(ports->currentText().toStdString())),
                       profile.GetInt(keys::kSetup, keys::kBaudRate, keys::kDefaultBaudRate)));
    connect(ports, &QComboBox::currentIndexChanged, this, &CSetupDialog::PortChanged);
    PortChanged();
    shell::ui::InstallHelpKey(this, shell::ui::help::kBoardSetup);
}

void CSetupDialog::PortChanged() {
    FillRates();
    rates->setEnabled(SetupRateListEnabled(ports->currentText().toStdString()));
    network->setEnabled(ports->currentText() == kNetworkPortEntry);
}

void CSetupDialog::FillRates() {
    const std::vector<int> offered = SetupRates(PortDriverMaxRate(ports->currentText().toStdString()));
    // Read before clear(), which discards the item data. It is invalid when the list had no
    // current item.
    const QVariant chosen = rates->currentData();
    rates->clear();
    for (int rate : offered)
        rates->addItem(QString::number(rate), rate);
    if (chosen.isValid())
        rates->setCurrentIndex(SetupRateIndex(offered, chosen.toInt()));
}

void CSetupDialog::accept() {
    const std::string entry = ports->currentIndex() >= 0 ? ports->currentText().toStdString() : std::string();
    std::string port;
    if (!ResolveSetupPort(entry, network->text().toStdString(), port)) {
        messages.Show(kNetworkPortError);
        network->setFocus();
        return;
    }
    const int rate = rates->currentIndex() >= 0 ? rates->currentData().toInt() : 0;
    if (ApplySetup(profile, link, messages, port, rate))
        QDialog::accept();
}

} // namespace app::ui
