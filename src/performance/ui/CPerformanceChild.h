#pragma once

#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceSetupFile.h"
#include "performance/ui/PerformanceWindowServices.h"
#include "platform/ui/DocumentFrame.h"
#include "shell/CommandTarget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace performance::ui {

class CPerformanceSetupDialog;
class CPerformanceView;

// A performance window: its tool bar (start, stop, the Setup button and list of stored setups, the
// SAMPLE counter, the status picture and the VALUE mode) over the performance view. Its title names
// the chart kind, never the document's file.
class CPerformanceChild : public platform::ui::DocumentFrame, public shell::CommandTarget {
    Q_OBJECT
public:
    static constexpr const char* kNewSetup = "<New>";

    CPerformanceChild(CPerformanceDoc& doc, const PerformanceWindowServices& services,
                      const PerformanceCommands& commands, QWidget* parent = nullptr);

    QString FrameTitle() const override;

    bool Handles(shell::CommandId id) const override;
    bool CanRun(shell::CommandId id) const override;
    void Run(shell::CommandId id) override;

    // The Setup button, and the choice of a stored setup in the list.
    void OpenSetup();
    void ChooseSetup(const QString& setupName);
    // Refills the list: "<New>" and every setup file of the working directory.
    void RefillSetupList();
    // Runs the setup dialog; tests replace it. True on OK.
    std::function<bool(CPerformanceSetupDialog& dialog)> runSetupDialog;
    // The export's file picker; tests replace it. Empty is a cancel.
    std::function<QString()> askExportPath;

    CPerformanceView* View() const { return view; }
    CPerformanceDoc& Doc() const { return doc; }
    QPushButton* StartButton() const { return startButton; }
    QPushButton* StopButton() const { return stopButton; }
    QPushButton* SetupButton() const { return setupButton; }
    QComboBox* SetupList() const { return setupList; }
    QLineEdit* SampleBox() const { return sampleBox; }
    QLabel* StatusPicture() const { return status; }
    QComboBox* ValueList() const { return valueList; }

private:
    QWidget* BuildToolBar();
    void ShowRunning(bool running);
    void RunSetupDialog(CPerformanceSetupDialog& dialog);

    CPerformanceDoc& doc;
    PerformanceWindowServices services;
    PerformanceCommands commands;
    PerformanceSetupFile files;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* setupButton = nullptr;
    QComboBox* setupList = nullptr;
    QLineEdit* sampleBox = nullptr;
    QLabel* status = nullptr;
    QComboBox* valueList = nullptr;
    CPerformanceView* view = nullptr;
};

} // namespace performance::ui
