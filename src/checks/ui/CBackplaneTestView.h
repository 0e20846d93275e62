#pragma once

#include "checks/BackplaneTestRun.h"
#include "checks/CBackplaneTestDoc.h"
#include "checks/ui/CChecklistPanel.h"
#include "checks/ui/ChecksWindowServices.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace platform::ui {
class DocumentFrame;
}

namespace checks::ui {

// The backplane test view: the checklist of the board's signals, the result lines of the test under
// "Test Results", and the bottom buttons. Its results timer polls the analyzer every 100 ms while a
// signal's test runs, and at once when the signal was already done.
class CBackplaneTestView : public QWidget, public CBackplaneTestDoc::ViewType {
    Q_OBJECT
public:
    CBackplaneTestView(CBackplaneTestDoc& doc, const ChecksWindowServices& services,
                       platform::ui::DocumentFrame& frame, QWidget* parent = nullptr);
    ~CBackplaneTestView() override;

    void StartTest();
    void StopTest();
    bool Running() const { return run.Running(); }
    // One tick of the results timer, for tests.
    void ResultsTick();
    QTimer& ResultsTimer() { return results; }
    int Sensitivity() const { return static_cast<int>(run.Sensitivity()); }

    // The Backplane Options dialog; tests replace it. Returns the sensitivity chosen, or -1.
    std::function<int(int current)> askOptions;

    CChecklistPanel* Panel() const { return panel; }
    void OnUpdate(platform::View* sender, BackplaneHint hint, const BackplaneChange& change) override;

Q_SIGNALS:
    void RunningChanged(bool running);

private:
    void OnButton(CChecklistPanel::Button button);
    void LoadFile();
    void RefillResults();

    CBackplaneTestDoc& doc;
    ChecksWindowServices services;
    platform::ui::DocumentFrame& frame;
    BackplaneTestRun run;
    CChecklistPanel* panel;
    QTimer results;
};

} // namespace checks::ui
