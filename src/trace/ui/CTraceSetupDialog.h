#pragma once

#include "trace/TraceSetup.h"
#include "trace/ui/TraceWindowServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <optional>
#include <string>

namespace trace::ui {

// "Trace Setup": edits the document's setup in place (a copy is kept for Cancel): name, description,
// the three clocks, the events and the eight sequencer levels, with Open, Save and Delete of setup
// files and the Trace Status choice.
class CTraceSetupDialog : public QDialog {
    Q_OBJECT
public:
    CTraceSetupDialog(CVantorDoc& doc, const TraceWindowServices& services, std::string path,
                      QWidget* parent = nullptr);

    bool Modified() const { return modified; }
    void MarkModified() { modified = true; }
    const std::string& Path() const { return path; }
    // The setup as last opened from or saved to Path() in this dialog; none when neither happened.
    const std::optional<TraceSetup>& FileSetup() const { return fileSetup; }

    // A level button: 0 If, 1 Occurs, 2 Then, 3 Store, 4 Else.
    QPushButton* LevelButton(int level, int which) const;
    QComboBox* ClockList() const { return clockList; }
    QComboBox* PowerZoomClockList() const { return powerZoomList; }
    QCheckBox* StatusBox() const { return statusBox; }

    void accept() override;
    void reject() override;

    QPushButton* TryButton() const { return tryButton; }

Q_SIGNALS:
    // Try on Saved Trace: the setup as it stands in the dialog is to be run over a saved trace.
    void TryOnSavedTrace();

private:
    void RefreshControls();
    void RefreshLevel(int level);
    void EditLevel(int level, int which);
    void OpenFile();
    // The setup wizard rewrites the setup; the controls then show what it built.
    void RunWizard();
    void SaveFile();
    void DeleteFile();
    void TakeFields();

    CVantorDoc& doc;
    TraceWindowServices services;
    std::string path;
    TraceSetup backup;
    std::optional<TraceSetup> fileSetup;
    bool modified = false;
    QLineEdit* nameEdit;
    QLineEdit* descriptionEdit;
    QComboBox* clockList;
    QComboBox* triggerList;
    QComboBox* powerZoomList;
    QCheckBox* statusBox;
    std::array<std::array<QPushButton*, 5>, TraceSetup::kTraceLevels> levelButtons{};
    QWidget* eventSummary = nullptr;
    QPushButton* tryButton = nullptr;
};

} // namespace trace::ui
