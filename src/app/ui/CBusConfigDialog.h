#pragma once

#include "link/BusConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>

namespace platform {
class Profile;
}

namespace analyzer {
class AnalyzerLink;
}

namespace app::ui {

// "Bus Configuration": the bus mode, width, voltage and frequency the analyzer works with, and whether
// they are kept in the settings for the next start.
class CBusConfigDialog : public QDialog {
    Q_OBJECT
public:
    CBusConfigDialog(analyzer::AnalyzerLink& link, platform::Profile& profile, QWidget* parent = nullptr);

    QComboBox* ModeList() const { return mode; }
    QComboBox* WidthList() const { return width; }
    QComboBox* VoltageList() const { return voltage; }
    QSpinBox* Frequency() const { return frequency; }
    QCheckBox* SaveBox() const { return save; }

    void accept() override;

private:
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    analyzer::BusConfig loaded;
    QComboBox* mode;
    QComboBox* width;
    QComboBox* voltage;
    QSpinBox* frequency;
    QCheckBox* save;
};

} // namespace app::ui
