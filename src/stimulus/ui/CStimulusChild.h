#pragma once

#include "platform/ui/DocumentFrame.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/StimulusRun.h"
#include "stimulus/ui/StimulusWindowServices.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

namespace stimulus::ui {

class CStimulusView;

// A stimulus window: the program's view under a bar with Open, Save, the start and stop buttons and the
// state picture (idle or running). Start sends the program and starts it; while it runs a 400 ms timer
// reads its status until the board reports the end.
class CStimulusChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CStimulusChild(CStimulusDoc& doc, const StimulusWindowServices& services, QWidget* parent = nullptr);
    ~CStimulusChild() override;

    CStimulusView* View() const { return view; }
    QPushButton* StartButton() const { return startButton; }
    QPushButton* StopButton() const { return stopButton; }
    QLabel* StatePicture() const { return statePicture; }
    QTimer& PollTimer() { return timer; }
    bool Running() const { return run.Running(); }

    void StartStimulus();
    void StopStimulus();
    // One tick of the status timer.
    void PollStatus();
    // The first size: the window's own, at most what `area` (the main window's document area) shows, so
    // that its edges and title bar buttons stay in sight; the program's rows scroll inside.
    void FitInto(const QWidget& area);

    // The file dialogs of Open and Save run through this, so that tests can answer; empty = cancelled.
    std::function<std::string(bool save)> askPath;

protected:
    // A program still running when its window closes is stopped: nothing would be left to stop it.
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowState(bool running);
    void OpenFile();
    void SaveFile();

    CStimulusDoc& doc;
    StimulusWindowServices services;
    StimulusRun run;
    QTimer timer;
    CStimulusView* view;
    QPushButton* startButton;
    QPushButton* stopButton;
    QLabel* statePicture;
    QLabel* stateText;
};

} // namespace stimulus::ui
