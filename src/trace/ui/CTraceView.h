#pragma once

#include "trace/TraceDocObserver.h"
#include "trace/TraceViewSource.h"
#include "trace/TraceWindowRules.h"
#include "trace/ui/TraceWindowServices.h"

#include <QPoint>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display::ui {
class SignalMenu;
class StateListPane;
class WaveformPane;
} // namespace display::ui
namespace signals {
class SignalDef;
}

namespace trace::ui {

class CChildFrame;
class CTraceStatusWindow;

// The view inside a trace window: the state listing or the waveform with its scroll bars, and for the
// waveform the zoom bar. It turns the bars, the keys and the wheel into pane moves, keeps every view of
// its document at the same place (power zoom views among themselves), answers the document's notices
// and, for the real-time document, runs the 200 ms timer that takes the arrived blocks and follows the
// capture's status. A power zoom view shows the 511 power zoom records around the trigger with their
// own markers and times in picoseconds.
class CTraceView : public QWidget, public TraceDocObserver {
    Q_OBJECT
public:
    CTraceView(CVantorDoc& doc, CChildFrame* frame, const TraceWindowServices& services,
               TraceViewKind kind = TraceViewKind::State, QWidget* parent = nullptr);
    ~CTraceView() override;

    CVantorDoc& Document() const { return doc; }
    TraceViewKind Kind() const { return kind; }
    bool IsStateListing() const { return kind == TraceViewKind::State; }
    bool IsPowerZoom() const { return kind == TraceViewKind::PowerZoom; }
    // What the pane sees of the document.
    TraceViewSource Source() const { return {doc, IsPowerZoom()}; }
    // The state listing (null in a waveform view) and the waveform (null in a state view).
    display::ui::StateListPane* Pane() const { return statePane; }
    display::ui::WaveformPane* Waveform() const { return waveformPane; }
    QScrollBar* VerticalBar() const { return verticalBar; }
    QScrollBar* HorizontalBar() const { return horizontalBar; }
    // The waveform's zoom control; null in a state view.
    QScrollBar* ZoomBar() const { return zoomBar; }
    // Sets the waveform's zoom about the middle of the trace area (or marker 1 while it is on screen)
    // and follows it with the bars; ZoomAt zooms about the x of the pointer.
    void ApplyZoom(int zoom);
    void ZoomAt(int zoom, int x);
    QTimer* StatusTimer() { return &timer; }
    // The Trace Status window while a capture runs with it wanted; null otherwise.
    CTraceStatusWindow* StatusWindow() const;

    std::int32_t FirstShownSample() const;
    int VisibleCount() const;
    std::int32_t MiddleSample() const;
    void CenterOn(std::int32_t sample);
    void ScrollTo(std::int32_t sample);
    void UpdateScrollBars();
    void UpdatePositionRange();
    void SyncViews();
    // The first update, run once when the view is first shown (or by a test).
    void FirstUpdate();
    // The signal popup menu for a column (shown by the header's right button).
    std::unique_ptr<display::ui::SignalMenu> MakeSignalMenu(signals::SignalDef* signal);
    // One tick of the 200 ms timer.
    void StatusTick();

    void OnUpdate(platform::View* sender, TraceDocHint hint, const TraceDocUpdate& data) override;

    // The Search menu's commands and whether each is offered.
    enum class Command {
        Trigger,
        Marker1,
        Marker2,
        Start,
        End,
        SampleNumber,
        FindPattern,
        FindNext,
        FindPrevious,
        Filter,
        ZoomIn,
        ZoomOut,
        ZoomFit,
        // Edit > Copy: the selected listing rows, or the samples on screen, as the listing's text.
        Copy
    };
    bool CanRun(Command command) const;
    void Run(Command command);
    // The signal popup menu's command `number` on the column of `signal`, as the menu runs it.
    bool RunSignalCommand(signals::SignalDef* signal, int number);

    // The views open now, for keeping the views of a document together.
    static const std::vector<CTraceView*>& AllViews();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    void WriteBackAxis();
    void AfterAxisMove();
    void ConnectStateBars();
    void ConnectWaveformBars();
    // The sample axis's thumb dragged to `position` (0 .. 10000).
    void OnAxisThumb(int position);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);
    void OnWaveformHorizontalAction(int action);
    void OnWaveformVerticalAction(int action);
    void OnZoomAction(int action);
    int AxisBarPosition() const;
    void UpdateWaveformBars();
    void RedrawPane();
    void RefreshTimes();
    void ShowSignalMenu(signals::SignalDef* signal, const QPoint& globalPos);
    signals::SignalList& ShownList() const;
    void MarkerMoved(int which, std::int32_t marker);
    void ShowPrompt(const std::string& text);
    void CopyListing();

    CVantorDoc& doc;
    CChildFrame* frame;
    TraceWindowServices services;
    TraceViewKind kind;
    display::ui::StateListPane* statePane = nullptr;
    display::ui::WaveformPane* waveformPane = nullptr;
    QScrollBar* verticalBar;
    QScrollBar* horizontalBar;
    QScrollBar* zoomBar = nullptr;
    QTimer timer;
    bool firstUpdateDone = false;
    bool updatingBars = false;
    bool statusWanted = false;
    int wheelZoom = 0; // Ctrl+wheel turn not yet a whole notch
    bool promptShown = false;
    std::string lastPrompt;
    // Owned by the top window, which may go first.
    QPointer<CTraceStatusWindow> statusWindow;
};

} // namespace trace::ui
