#pragma once

#include "trace/TraceDryRun.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace trace::ui {

// "Try on Saved Trace": where a trace setup would have entered each level, triggered and stored over a
// saved trace. Lists the level entries and the stored runs (a double click goes to the sample) and
// offers Go to Trigger Point.
class CDryRunWindow : public QWidget {
    Q_OBJECT
public:
    // `goTo` moves the trace's window to a sample index and marks it; `trigger` says it is the trigger.
    CDryRunWindow(const QString& traceTitle, TraceDryRun run, std::int32_t firstSampleNumber,
                  std::function<void(std::int32_t, bool)> goTo, QWidget* parent = nullptr);

    const TraceDryRun& Run() const { return run; }
    QLabel* Summary() const { return summary; }
    QListWidget* Marks() const { return marks; }
    QPushButton* TriggerButton() const { return triggerButton; }

    void GoToTriggerPoint();

    static constexpr std::size_t kMaxStoredRuns = 200;

private:
    TraceDryRun run;
    std::function<void(std::int32_t, bool)> goTo;
    QLabel* summary;
    QListWidget* marks;
    QPushButton* triggerButton;
};

} // namespace trace::ui
