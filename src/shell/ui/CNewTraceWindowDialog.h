#pragma once

#include <QDialog>
#include <QRadioButton>

namespace platform {
class Profile;
}

namespace shell::ui {

// "New Trace Window": when a trace switches between state and waveform display, whether the existing
// window is switched or a new one is opened. The choice is kept in the settings.
class CNewTraceWindowDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNewTraceWindowDialog(platform::Profile& profile, QWidget* parent = nullptr);

    QRadioButton* SwitchExisting() const { return switchExisting; }
    QRadioButton* OpenNew() const { return openNew; }
    void accept() override;

private:
    platform::Profile& profile;
    QRadioButton* switchExisting;
    QRadioButton* openNew;
};

} // namespace shell::ui
