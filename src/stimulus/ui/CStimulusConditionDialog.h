#pragma once

#include "stimulus/StimulusText.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

namespace platform {
class MessageSink;
}

namespace stimulus::ui {

// "Stimulus Condition": where a level's Then or Else action goes (Goto SL1 .. Goto SL15 or STOP) and,
// shown so that they can be edited, its Duration and Wait in clocks.
class CStimulusConditionDialog : public QDialog {
    Q_OBJECT
public:
    CStimulusConditionDialog(const StimulusAction& current, platform::MessageSink& messages,
                             QWidget* parent = nullptr);

    const StimulusAction& Action() const { return action; }
    QListWidget* GotoList() const { return gotoList; }
    QLineEdit* DurationEdit() const { return durationEdit; }
    QLineEdit* WaitEdit() const { return waitEdit; }

    // Refuses a duration or wait outside 1..255 with its message and stays open.
    void accept() override;

private:
    StimulusAction action;
    platform::MessageSink& messages;
    QListWidget* gotoList;
    QLineEdit* durationEdit;
    QLineEdit* waitEdit;
};

} // namespace stimulus::ui
