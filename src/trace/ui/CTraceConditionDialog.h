#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>

#include <cstdint>

namespace trace::ui {

// "Trace Condition": the level a sequencer action goes to and whether it triggers.
class CTraceConditionDialog : public QDialog {
    Q_OBJECT
public:
    CTraceConditionDialog(std::int32_t gotoLevel, std::int32_t trigger, QWidget* parent = nullptr);

    std::int32_t GotoLevel() const { return gotoLevel; }
    std::int32_t Trigger() const { return trigger; }
    QListWidget* Levels() const { return levels; }
    QCheckBox* TriggerBox() const { return triggerBox; }
    void accept() override;

private:
    std::int32_t gotoLevel;
    std::int32_t trigger;
    QListWidget* levels;
    QCheckBox* triggerBox;
};

} // namespace trace::ui
