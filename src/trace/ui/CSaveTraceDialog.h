#pragma once

#include "trace/SaveTraceModel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace trace {
class CVantorDoc;
}

namespace trace::ui {

// "Save Trace": the range of samples to write (Start and End around the trigger, All for the whole
// capture) and the progress while a 500 ms timer writes them, asking for blocks not yet uploaded.
class CSaveTraceDialog : public QDialog {
    Q_OBJECT
public:
    CSaveTraceDialog(CVantorDoc& doc, const SaveTraceInput& input, platform::MessageSink& messages,
                     QWidget* parent = nullptr);

    SaveTraceModel& Model() { return model; }
    QLineEdit* StartEdit() const { return start; }
    QLineEdit* EndEdit() const { return end; }
    QPushButton* OkButton() const { return ok; }
    QLabel* PercentLabel() const { return percent; }
    QTimer* Timer() { return &timer; }

    void accept() override;
    void reject() override;

private:
    void Tick();
    void Refresh();

    CVantorDoc& doc;
    SaveTraceModel model;
    QLineEdit* start;
    QLineEdit* end;
    QPushButton* all;
    QPushButton* ok;
    QProgressBar* progress;
    QLabel* percent;
    QTimer timer;
};

} // namespace trace::ui
