#pragma once

#include "platform/ui/DocumentFrame.h"
#include "shell/CommandTarget.h"
#include "trace/TraceWindowRules.h"
#include "trace/ui/TraceOutput.h"
#include "trace/ui/TracePositionBar.h"
#include "trace/ui/TraceWindowServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace trace::ui {

class CTraceView;

// A trace window: the bar of trace controls along its top (setup list, Setup, start, stop, save, the
// view switch, power zoom, help, the capture state and level, the three marker times, the two counters
// and the trace position bar) over the trace view. A window shows the waveform, the state listing or
// the power zoom of its document; a power zoom window hides the controls that start captures and open
// other windows. The frame is the command target of the trace commands (the go-to, zoom, search and
// filter commands and Edit > Copy), which its view runs.
class CChildFrame : public platform::ui::DocumentFrame, public shell::CommandTarget {
    Q_OBJECT
public:
    CChildFrame(CVantorDoc& doc, const TraceWindowServices& services, TraceFrameHost& host,
                TraceViewKind kind = TraceViewKind::State, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CVantorDoc& Document() const { return doc; }
    TraceFrameHost& Host() const { return host; }
    CTraceView* View() const { return view; }
    TraceViewKind Kind() const { return kind; }
    // Replaces the view by one of `kind`, centred on the sample in the middle of the old one.
    void ChangeKind(TraceViewKind kind);
    TracePositionBar* PositionBar() const { return positionBar; }

    // Bar fields, set by the view.
    void SetCounters(long before, long after);
    void SetCaptureState(CaptureDisplayState state, int level);
    void SetTimes(const std::string& m1m2, const std::string& m1t, const std::string& m2t);
    // How far the upload is ("37% of 1025 samples"); empty when none runs.
    void SetProgress(const std::string& text);
    void RebuildTitle();
    // Fills the setup list from LastSetupDir and chooses the entry of the document's setup name.
    void FillSetupList();
    void FollowSetupName();

    // The controls, for the tests and the bar.
    QComboBox* SetupList() const { return setupList; }
    QPushButton* StartButton() const { return startButton; }
    QPushButton* StopButton() const { return stopButton; }
    QPushButton* ViewSwitchButton() const { return viewSwitchButton; }
    QPushButton* PowerZoomButton() const { return powerZoomButton; }
    QLabel* StateLabel() const { return stateLabel; }
    QLabel* LevelLabel() const { return levelLabel; }
    QLabel* BeforeCounter() const { return beforeCounter; }
    QLabel* AfterCounter() const { return afterCounter; }
    QLabel* ProgressLabel() const { return progressLabel; }
    QLabel* TimeField(int i) const { return timeFields[static_cast<std::size_t>(i)]; }
    CaptureDisplayState CaptureState() const { return captureState; }

    void Start();
    void Stop();
    void OpenSetupDialog();
    // Writes the document's samples and lists as a trace data file; false with a message on failure.
    bool SaveTrace(const std::string& path);
    // Asks for a file and writes the trace; false when nothing was written.
    bool SaveTraceWithDialog();
    // The Save Trace dialog for `path`; true when the file was written.
    bool SaveWithDialog(const std::string& path);

    // DocumentFrame. The live trace is not saved through File Save: its samples belong to the analyzer
    // until they are saved as a file from the trace bar or before closing.
    QString FrameTitle() const override;
    bool CanSave() const override;
    bool SaveDocument(const std::string& path) override;
    std::string SaveQuestionName() const override;
    bool SaveForClose() override;

    // CommandTarget: the view's commands.
    bool Handles(shell::CommandId id) const override;
    bool CanRun(shell::CommandId id) const override;
    void Run(shell::CommandId id) override;
    // Printing and the exports of the window's view.
    TraceOutput& Output() { return output; }
    // The view tells the menus that what its commands can do may have changed.
    void CommandStateChanged() const { StateChanged(); }

private:
    void ChooseSetupEntry(int index);
    void FollowKind();

    CVantorDoc& doc;
    TraceWindowServices services;
    TraceFrameHost& host;
    TraceViewKind kind;
    QWidget* body = nullptr;
    CTraceView* view = nullptr;
    QComboBox* setupList = nullptr;
    QPushButton* setupButton = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* viewSwitchButton = nullptr;
    QPushButton* powerZoomButton = nullptr;
    QPushButton* helpButton = nullptr;
    QLabel* stateLabel = nullptr;
    QLabel* levelLabel = nullptr;
    std::array<QLabel*, 3> timeFields{};
    QLabel* beforeCounter = nullptr;
    QLabel* afterCounter = nullptr;
    QLabel* progressLabel = nullptr;
    TracePositionBar* positionBar = nullptr;
    std::vector<SetupListEntry> entries;
    bool filling = false;
    CaptureDisplayState captureState = CaptureDisplayState::Idle;
    TraceOutput output{services};
};

} // namespace trace::ui
