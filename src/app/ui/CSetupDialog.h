#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <string>
#include <vector>

namespace platform {
class MessageSink;
class Profile;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app::ui {

// "Setup": the interface (USB, a serial port, a serial port on the network, the simulated board or none)
// and the serial rate.
class CSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `systemDevices` overrides the serial devices found on the system (tests pass their own).
    CSetupDialog(analyzer::AnalyzerLink& link, platform::Profile& profile, platform::MessageSink& messages,
                 QWidget* parent = nullptr, const std::vector<std::string>* systemDevices = nullptr);

    QComboBox* PortList() const { return ports; }
    QComboBox* RateList() const { return rates; }
    // The network port's name, used when the port list's choice is "Network Port".
    QLineEdit* NetworkPort() const { return network; }

    void accept() override;

private:
    void PortChanged();
    // Fills the rate list for the chosen port, keeping the chosen rate where the port offers it.
    void FillRates();

    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    QComboBox* ports;
    QComboBox* rates;
    QLineEdit* network;
};

} // namespace app::ui
