#pragma once

#include "config/CComplianceDoc.h"
#include "config/ComplianceRun.h"
#include "config/ui/ConfigWindowServices.h"
#include "platform/ui/DocumentFrame.h"
#include "shell/CommandTarget.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace config::ui {

class CComplianceView;

// The Compliance Tests window: a strip with Go, Stop and the run indicator (IDLE, TESTING, SAVED)
// over the view. File Print and Print Preview print the results.
class CComplianceChild : public platform::ui::DocumentFrame, public shell::CommandTarget {
    Q_OBJECT
public:
    CComplianceChild(CComplianceDoc& doc, const ConfigWindowServices& services, QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Compliance Tests"; }
    CComplianceView* View() const { return view; }
    QPushButton* GoButton() const { return go; }
    QPushButton* StopButton() const { return stop; }
    QString IndicatorText() const;

    bool Handles(shell::CommandId id) const override;
    bool CanRun(shell::CommandId id) const override;
    void Run(shell::CommandId id) override;

    // Prints the results: a header on every page ("Page %d", the date and time, the window's title),
    // then each result as the list shows it, 40 lines a page in landscape and 50 otherwise.
    void Print(QPrinter& printer) const;

private:
    void ShowIndicator(RunIndicator indicator);

    CComplianceDoc& doc;
    CComplianceView* view;
    QPushButton* go;
    QPushButton* stop;
    QLabel* indicator;
};

} // namespace config::ui
