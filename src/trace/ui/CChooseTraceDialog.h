#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

#include <string>
#include <vector>

namespace trace::ui {

// Which saved trace to use, for Compare (the second trace) and for Try on Saved Trace: one of the trace
// windows open on a file, or a trace data file chosen with Browse. For Compare it also offers to flag
// transactions whose timing changed by more than a threshold.
class CChooseTraceDialog : public QDialog {
    Q_OBJECT
public:
    CChooseTraceDialog(const QString& title, const std::vector<QString>& openTraces, bool compareOptions,
                       QWidget* parent = nullptr);

    // The open trace chosen (an index into the list given), or -1 when a file was chosen instead.
    int OpenTrace() const;
    // The file chosen with Browse; empty when an open trace was.
    const std::string& File() const { return file; }
    bool FlagTiming() const { return timingBox != nullptr && timingBox->isChecked(); }
    int TimingThreshold() const { return thresholdBox != nullptr ? thresholdBox->value() : 0; }

    QListWidget* Traces() const { return traces; }
    QPushButton* OkButton() const { return ok; }
    QCheckBox* TimingBox() const { return timingBox; }
    QSpinBox* ThresholdBox() const { return thresholdBox; }
    // Browse asks for the file with this; tests replace it.
    std::function<QString()> askFile;

private:
    void Browse();

    QListWidget* traces;
    QPushButton* ok;
    QCheckBox* timingBox = nullptr;
    QSpinBox* thresholdBox = nullptr;
    std::string file;
};

} // namespace trace::ui
