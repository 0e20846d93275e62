#pragma once

#include "display/PrintLayout.h"
#include "trace/TraceViewSource.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdint>

namespace platform {
class MessageSink;
class Profile;
} // namespace platform

namespace display::ui {

// The "Print Trace" dialog: the range of samples to print, the listing's Scale Width to Page (the
// waveform's Scale Height To Page is kept but not shown), and the fetching of samples of the range that
// have not been uploaded yet. OK checks the range; then only Cancel is left while the samples arrive,
// checked every 500 ms, and the dialog closes with OK once all have.
class CPrintTraceDialog : public QDialog {
    Q_OBJECT
public:
    CPrintTraceDialog(const trace::TraceViewSource& source, bool isListing, platform::Profile& profile,
                      platform::MessageSink& messages, QWidget* parent = nullptr);

    std::int32_t StartSample() const { return start; }
    std::int32_t EndSample() const { return end; }
    bool ScaleToPage() const { return scaleToPage; }

    // One check of the fetch (the 500 ms timer's tick, or a test's).
    void FetchTick();
    bool Fetching() const { return fetching; }

    QLineEdit* StartEdit() const { return startEdit; }
    QLineEdit* EndEdit() const { return endEdit; }
    QPushButton* AllButton() const { return allButton; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }
    QCheckBox* ScaleBox() const { return scaleBox; }
    QProgressBar* Progress() const { return progress; }
    QLabel* Percent() const { return percent; }
    QTimer* FetchTimer() { return &timer; }

private:
    void OnOk();
    void OnAll();
    void ShowProgress(int value);

    trace::TraceViewSource source;
    bool isListing;
    platform::Profile& profile;
    platform::MessageSink& messages;
    print::SampleRange range;
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool scaleToPage = false;
    bool fetching = false;
    QLineEdit* startEdit;
    QLineEdit* endEdit;
    QPushButton* allButton;
    QCheckBox* scaleBox;
    QProgressBar* progress;
    QLabel* percent;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QTimer timer;
};

} // namespace display::ui
