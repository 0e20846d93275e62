#pragma once

#include "checks/AnomalyDetectionRun.h"
#include "checks/CAnomalyDetectionDoc.h"
#include "checks/ui/CChecklistPanel.h"
#include "checks/ui/ChecksWindowServices.h"

#include <QTimer>
#include <QWidget>

namespace platform::ui {
class DocumentFrame;
}

namespace checks::ui {

// The anomaly detection view: the checklist of the board's checks, the violations the run reports
// under "Test Results", and the bottom buttons. Its 1000 ms timer reads the analyzer's results while
// the detection runs.
class CAnomalyDetectionView : public QWidget, public CAnomalyDetectionDoc::ViewType {
    Q_OBJECT
public:
    CAnomalyDetectionView(CAnomalyDetectionDoc& doc, const ChecksWindowServices& services,
                          platform::ui::DocumentFrame& frame, QWidget* parent = nullptr);
    ~CAnomalyDetectionView() override;

    void StartDetection();
    void StopDetection();
    bool Running() const { return run.Running(); }
    // One tick of the results timer, for tests.
    void ResultsTick();
    QTimer& ResultsTimer() { return results; }

    CChecklistPanel* Panel() const { return panel; }
    void OnUpdate(platform::View* sender, AnomalyHint hint, const AnomalyChange& change) override;

Q_SIGNALS:
    void RunningChanged(bool running);

private:
    void OnButton(CChecklistPanel::Button button);
    void LoadFile();

    CAnomalyDetectionDoc& doc;
    ChecksWindowServices services;
    platform::ui::DocumentFrame& frame;
    AnomalyDetectionRun run;
    CChecklistPanel* panel;
    QTimer results;
};

} // namespace checks::ui
