#include "trace/ui/CTraceView.h"

#include "display/StateListGeometry.h"
#include "display/WaveformGeometry.h"
#include "display/ui/SignalMenu.h"
#include "display/ui/StateListPane.h"
#include "display/ui/WaveformPane.h"
#include "link/AnalyzerLink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "signals/SignalUpdate.h"
#include "trace/CVantorDoc.h"
#include "trace/StateListing.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/CGoToSampleDialog.h"
#include "trace/ui/CPatternDialog.h"
#include "trace/ui/CTraceStatusWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace trace::ui {

namespace {

// Holds plain pointers that it does not own: a view enters at the end of its constructor and
// leaves in its destructor. The static is built on first use, so no start-up order matters.
std::vector<CTraceView*>& Registry() {
    static std::vector<CTraceView*> views;
    return views;
}

constexpr int kStatusPeriodMs = 200;
// Tested against captureState, whose low three bits hold the active level.
constexpr std::uint8_t kStateTriggered = 0x20;
// An arrow, a key or a wheel message moves the waveform by four of its steps.
constexpr int kWaveformStep = 4;

} // namespace

const std::vector<CTraceView*>& CTraceView::AllViews() {
    return Registry();
}

// Null until a tick of an active capture opens the window, and null again once a tick finds the
// capture no longer active.
CTraceStatusWindow* CTraceView::StatusWindow() const {
    return statusWindow.data();
}

CTraceView::CTraceView(CVantorDoc& document, CChildFrame* frame, const TraceWindowServices& services,
                       TraceViewKind kind, QWidget* parent)
    : QWidget(parent), doc(document), frame(frame), services(services), kind(kind),
      verticalBar(new QScrollBar(Qt::Vertical, this)), horizontalBar(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Both bars stay disabled until UpdateScrollBars asks the pane whether it can scroll.
    verticalBar->setEnabled(false);
    horizontalBar->setEnabled(false);
    if (IsStateListing()) {
        statePane = new display::ui::StateListPane(&services.profile, this);
        statePane->setFocusProxy(this);
        // A click in the pane gives the view the keys.
        statePane->setFocusPolicy(Qt::ClickFocus);
        ConnectStateBars();
    } else {
        waveformPane = new display::ui::WaveformPane(&services.profile, this);
        waveformPane->setFocusProxy(this);
        waveformPane->setFocusPolicy(Qt::ClickFocus);
        zoomBar = new QScrollBar(Qt::Horizontal, this);
        zoomBar->setRange(display::waveform::kMinZoom, display::waveform::kMaxZoom);
        zoomBar->setPageStep(5);
        zoomBar->setValue(display::waveform::kDefaultZoom);
        ConnectWaveformBars();
    }
    connect(&timer, &QTimer::timeout, this, &CTraceView::StatusTick);
    // The timer only gets its period here; FirstUpdate starts it, and just for a real-time
    // document.
    timer.setInterval(kStatusPeriodMs);
    // The destructor undoes both registrations. The document needs the view for its updates, the
    // registry for SyncViews.
    doc.AddView(*this);
    Registry().push_back(this);
}

// The vertical bar runs over a fixed axis range instead of the line count, so positions are
// converted with AxisLine and AxisPosition. Steps arrive through actionTriggered, drags through
// sliderMoved.
void CTraceView::ConnectStateBars() {
    verticalBar->setRange(0, display::listing::kAxisRange);
    connect(verticalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnVerticalAction);
    connect(verticalBar, &QScrollBar::sliderMoved, this, &CTraceView::OnAxisThumb);
    // A dropped thumb may stand between two lines; writing the axis back puts it where the pane's
    // top line really is.
    connect(verticalBar, &QScrollBar::sliderReleased, this, [this] { WriteBackAxis(); });
    connect(horizontalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnHorizontalAction);
    connect(horizontalBar, &QScrollBar::sliderMoved, this, [this](int p) {
        if (!updatingBars)
            statePane->SetHorizontalOffset(p);
    });
    connect(horizontalBar, &QScrollBar::sliderReleased, this,
            [this] { horizontalBar->setValue(statePane->HorizontalOffset()); });
    connect(statePane, &display::ui::StateListPane::ColumnsChanged, this, [this] { UpdateScrollBars(); });
    connect(statePane, &display::ui::StateListPane::HeaderMenuRequested, this, &CTraceView::ShowSignalMenu);
}

// Serves the listing's vertical bar and the waveform's horizontal bar alike. The thumb position
// becomes a line, the line becomes a sample, and the pane scrolls to that sample. An empty trace
// gives -1 and leaves the pane where it is. The bar is not written back here, so the thumb stays
// under the pointer until it is released.
void CTraceView::OnAxisThumb(int position) {
    if (updatingBars)
        return;
    const TraceViewSource source = Source();
    const std::int32_t lines = source.LineCount();
    const std::int32_t sample =
        lines > 0 ? source.SampleOfLine(display::listing::AxisLine(position, lines)) : -1;
    if (sample >= 0) {
        if (statePane)
            statePane->ScrollToSample(sample);
        else
            waveformPane->ScrollToSample(sample);
    }
    AfterAxisMove();
}

// Here the horizontal bar is the sample axis and the vertical bar scrolls the rows in the pane's
// own units, the reverse of the listing's arrangement.
void CTraceView::ConnectWaveformBars() {
    horizontalBar->setRange(0, display::listing::kAxisRange);
    connect(horizontalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnWaveformHorizontalAction);
    connect(horizontalBar, &QScrollBar::sliderMoved, this, &CTraceView::OnAxisThumb);
    connect(horizontalBar, &QScrollBar::sliderReleased, this, [this] { WriteBackAxis(); });
    connect(verticalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnWaveformVerticalAction);
    connect(verticalBar, &QScrollBar::sliderMoved, this, [this](int p) {
        if (!updatingBars)
            waveformPane->SetRowScrollPosition(p);
    });
    connect(verticalBar, &QScrollBar::sliderReleased, this,
            [this] { verticalBar->setValue(waveformPane->RowScrollPosition()); });
    // A drag of the zoom thumb also comes through actionTriggered, as SliderMove, so sliderMoved
    // needs no connection of its own.
    connect(zoomBar, &QScrollBar::actionTriggered, this, &CTraceView::OnZoomAction);
    connect(zoomBar, &QScrollBar::sliderReleased, this, [this] {
        ApplyZoom(display::waveform::ZoomFromThumb(zoomBar->sliderPosition(), waveformPane->ZoomOutLimit()));
    });
    connect(waveformPane, &display::ui::WaveformPane::LayoutChanged, this, [this] { UpdateScrollBars(); });
    // The pane has already moved itself when this arrives, so the bars are brought up to it before
    // the frame and the sibling views hear of the new position.
    connect(waveformPane, &display::ui::WaveformPane::Panned, this, [this] {
        UpdateScrollBars();
        AfterAxisMove();
    });
    connect(waveformPane, &display::ui::WaveformPane::NameMenuRequested, this, &CTraceView::ShowSignalMenu);
}

CTraceView::~CTraceView() {
    timer.stop();
    // The status window's parent is the top-level window, not this view, so it would outlive the
    // view if it were not deleted here.
    delete statusWindow.data();
    doc.RemoveView(*this);
    auto& views = Registry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

std::int32_t CTraceView::FirstShownSample() const {
    return statePane ? statePane->TopSample() : waveformPane->FirstSample();
}

int CTraceView::VisibleCount() const {
    return statePane ? statePane->VisibleRows() : waveformPane->VisibleSamples();
}

// The sum is made in 64 bits so that a large first sample cannot overflow, then held to the last
// sample. With 40 visible from 1000 the middle is 1020, but in a trace of 1010 samples it is 1009.
std::int32_t CTraceView::MiddleSample() const {
    return static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{FirstShownSample()} + VisibleCount() / 2, std::max(0, Source().SampleCount() - 1)));
}

// With 40 samples visible, sample 100 puts 80 first, while 15 gives 0 instead of a negative start.
// A missing trigger, passed as -1, therefore also shows the start of the trace.
void CTraceView::CenterOn(std::int32_t sample) {
    const int h = VisibleCount() / 2;
    ScrollTo(sample <= h ? 0 : sample - h);
}

// Moves this view and its axis bar and tells nobody else. SyncViews relies on that: if this called
// AfterAxisMove, two sibling views would keep scrolling each other.
void CTraceView::ScrollTo(std::int32_t sample) {
    if (statePane)
        statePane->ScrollToSample(sample);
    else
        waveformPane->ScrollToSample(sample);
    WriteBackAxis();
}

// The position is worked out from the first shown line, not the first sample, because lines and
// samples can differ once a filter is applied.
int CTraceView::AxisBarPosition() const {
    if (statePane)
        return display::listing::AxisPosition(statePane->TopLine(), doc.LineCount());
    return display::listing::AxisPosition(waveformPane->FirstLine(), Source().LineCount());
}

// Setting a value while the thumb is held can emit sliderMoved, which the flag makes the handlers
// ignore. The flag is cleared at the end, not restored to its earlier value, so sections that
// raise it must not be nested.
void CTraceView::WriteBackAxis() {
    updatingBars = true;
    (statePane ? verticalBar : horizontalBar)->setValue(AxisBarPosition());
    updatingBars = false;
}

// Expects updatingBars to be raised by the caller. For each bar the range is set before the value,
// since a bar clips a value to the range it has at that moment.
void CTraceView::UpdateWaveformBars() {
    const std::int32_t lines = Source().LineCount();
    // The bar's range ends where the last page starts, so its thumb reaches the end of the trace even
    // when its page is held at 250 for a thumb that can still be grabbed.
    const int page = lines > 0 ? display::listing::AxisPage(waveformPane->VisibleSamples(), lines) : 0;
    if (lines > 0)
        horizontalBar->setPageStep(std::max(250, page));
    horizontalBar->setRange(0, std::max(0, display::listing::kAxisRange - page));
    horizontalBar->setSingleStep(1);
    horizontalBar->setEnabled(waveformPane->CanScrollHorizontally());
    // Set directly and not through WriteBackAxis, which would lower updatingBars while the other
    // two bars are still to be written.
    horizontalBar->setValue(AxisBarPosition());

    // The header does not scroll, so it is taken off the page, which stays at least 1 in a very
    // low pane. With 500 of rows and a page of 300 the bar ends at 200, where the last row meets
    // the bottom edge.
    const int rowsPage = std::max(1, waveformPane->height() - display::waveform::kHeaderHeight);
    verticalBar->setPageStep(rowsPage);
    verticalBar->setRange(0, std::max(0, waveformPane->TotalRowHeight() - rowsPage));
    verticalBar->setSingleStep(1);
    verticalBar->setEnabled(waveformPane->CanScrollVertically());
    verticalBar->setValue(waveformPane->RowScrollPosition());
    // The bar reaches out as far as the trace needs, and at least to -7.
    const int zoom = waveformPane->Zoom();
    // A zoom that already lies further out than the limit sets the minimum instead; otherwise the
    // bar would clip it and show a zoom the pane does not have.
    zoomBar->setRange(display::waveform::ZoomBarMinimum(std::min(waveformPane->ZoomOutLimit(), zoom)),
                      display::waveform::kMaxZoom);
    zoomBar->setValue(display::waveform::ZoomBarPosition(zoom));
}

// Call this after anything that changes the pane's size, zoom, columns or line count, since the
// bars keep no link to those values. The waveform branch lowers the flag itself before it returns
// early.
void CTraceView::UpdateScrollBars() {
    updatingBars = true;
    if (waveformPane) {
        UpdateWaveformBars();
        updatingBars = false;
        return;
    }
    display::ui::StateListPane* pane = statePane;
    const int page = display::listing::AxisPage(VisibleCount(), doc.LineCount());
    verticalBar->setPageStep(std::max(1, page));
    // The range stops one page short of the axis, so the thumb reaches the end of its track when
    // the last page is shown.
    verticalBar->setRange(0, display::listing::kAxisRange - page);
    verticalBar->setSingleStep(1);
    verticalBar->setEnabled(pane->CanScrollVertically());
    verticalBar->setValue(display::listing::AxisPosition(pane->TopLine(), doc.LineCount()));

    const int total = pane->TotalColumnWidth();
    // The page step is raised to at least 250 once there are samples, but the range below uses the
    // true visible width, so the raised step does not cut off the last columns.
    if (doc.SampleCount() > 0) {
        const int hpage = std::max(250, pane->VisibleColumnWidth());
        horizontalBar->setPageStep(hpage);
    }
    horizontalBar->setRange(0, std::max(0, total - pane->VisibleColumnWidth()));
    horizontalBar->setEnabled(pane->CanScrollHorizontally());
    horizontalBar->setValue(pane->HorizontalOffset());
    updatingBars = false;
}

// Both ends are inclusive, hence the -1: 40 samples from 100 are reported as 100 to 139.
void CTraceView::UpdatePositionRange() {
    if (!frame)
        return;
    const std::int32_t first = FirstShownSample();
    frame->PositionBar()->SetShownRange(first, first + VisibleCount() - 1);
}

// Passes on a sample rather than a line or bar position, so a listing and a waveform of the same
// document can follow each other. Power zoom views follow only one another, because their records
// are indexed separately from the main trace.
void CTraceView::SyncViews() {
    for (CTraceView* other : Registry()) {
        if (other == this || &other->doc != &doc || other->IsPowerZoom() != IsPowerZoom())
            continue;
        other->ScrollTo(FirstShownSample());
        other->UpdatePositionRange();
    }
}

// Call this after the pane has settled, because both steps read the first shown sample from it.
void CTraceView::AfterAxisMove() {
    UpdatePositionRange();
    SyncViews();
}

// Turns the bar's standard actions into moves of the pane, which decides how far a line or a page
// really goes.
void CTraceView::OnVerticalAction(int action) {
    if (updatingBars)
        return;
    display::ui::StateListPane* pane = statePane;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        pane->LineDown();
        break;
    case QAbstractSlider::SliderSingleStepSub:
        pane->LineUp();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pane->PageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pane->PageUp();
        break;
    case QAbstractSlider::SliderToMinimum:
        pane->ScrollToSample(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        // For an empty trace this asks for sample 0 instead of -1.
        pane->ScrollToSample(std::max(0, doc.SampleCount() - 1));
        break;
    // SliderMove ends here, since drags are handled by OnAxisThumb.
    default:
        return;
    }
    // The bar applies its own idea of the move after this; ours wins.
    verticalBar->setSliderPosition(display::listing::AxisPosition(pane->TopLine(), doc.LineCount()));
    AfterAxisMove();
}

void CTraceView::OnHorizontalAction(int action) {
    if (updatingBars)
        return;
    display::ui::StateListPane* pane = statePane;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        pane->StepRight();
        break;
    case QAbstractSlider::SliderSingleStepSub:
        pane->StepLeft();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pane->PageRight();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pane->PageLeft();
        break;
    default:
        return;
    }
    // Scrolling the columns leaves the shown samples as they were, so neither the position bar nor
    // the sibling views need to hear of it.
    horizontalBar->setSliderPosition(pane->HorizontalOffset());
}

// The waveform's counterpart of OnVerticalAction. Its sample count comes from Source(), because a
// waveform may show the power zoom records instead of the main trace.
void CTraceView::OnWaveformHorizontalAction(int action) {
    if (updatingBars)
        return;
    display::ui::WaveformPane* pane = waveformPane;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        pane->StepRight(kWaveformStep);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        pane->StepLeft(kWaveformStep);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pane->PageRight();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pane->PageLeft();
        break;
    case QAbstractSlider::SliderToMinimum:
        pane->ScrollToSample(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        pane->ScrollToSample(std::max(0, Source().SampleCount() - 1));
        break;
    default:
        return;
    }
    // Qt emits actionTriggered before it takes over the slider position, so a position set here
    // replaces the bar's own step.
    horizontalBar->setSliderPosition(AxisBarPosition());
    AfterAxisMove();
}

void CTraceView::OnWaveformVerticalAction(int action) {
    if (updatingBars)
        return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        waveformPane->StepDown();
        break;
    case QAbstractSlider::SliderSingleStepSub:
        waveformPane->StepUp();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        waveformPane->PageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        waveformPane->PageUp();
        break;
    default:
        return;
    }
    // Rows move without changing the shown samples, so AfterAxisMove is not called.
    verticalBar->setSliderPosition(waveformPane->RowScrollPosition());
}

// Works out the next zoom from the pane's present one and not from the bar's value, then lets
// ApplyZoom do the change.
void CTraceView::OnZoomAction(int action) {
    if (updatingBars)
        return;
    namespace wf = display::waveform;
    const int zoom = waveformPane->Zoom();
    // The outward moves and the thumb need this limit because it shifts with the trace and the
    // pane's width; the inward end is the constant kMaxZoom.
    const int limit = waveformPane->ZoomOutLimit();
    int next = zoom;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        next = wf::ZoomBarLineRight(zoom);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        next = wf::ZoomBarLineLeft(zoom, limit);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        next = wf::ZoomBarPageRight(zoom);
        break;
    case QAbstractSlider::SliderPageStepSub:
        next = wf::ZoomBarPageLeft(zoom, limit);
        break;
    case QAbstractSlider::SliderMove:
        next = wf::ZoomFromThumb(zoomBar->sliderPosition(), limit);
        break;
    case QAbstractSlider::SliderToMinimum:
        next = limit;
        break;
    case QAbstractSlider::SliderToMaximum:
        next = wf::kMaxZoom;
        break;
    default:
        return;
    }
    // The bar applies its own step after this signal; the zoom's arithmetic wins.
    const bool tracking = action == QAbstractSlider::SliderMove;
    ApplyZoom(next);
    if (!tracking)
        zoomBar->setSliderPosition(wf::ZoomBarPosition(waveformPane->Zoom()));
}

// For zooms that have no pointer position, from the commands and the zoom bar: the pane names the
// point that stays in place. Ctrl+wheel calls ZoomAt with the pointer's own x instead.
void CTraceView::ApplyZoom(int zoom) {
    if (waveformPane)
        ZoomAt(zoom, waveformPane->ZoomAnchorX());
}

// The bars are refreshed before the position range is reported, and both come after ZoomAbout
// because they read the new zoom and visible count from the pane.
void CTraceView::ZoomAt(int zoom, int x) {
    if (!waveformPane)
        return;
    // No further out than the whole trace.
    waveformPane->ZoomAbout(std::max(zoom, waveformPane->ZoomOutLimit()), x);
    UpdateScrollBars();
    UpdatePositionRange();
    // Zoom In and Out stop at their limits.
    if (frame)
        frame->CommandStateChanged();
}

void CTraceView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (waveformPane) {
        switch (key) {
        case Qt::Key_PageUp:
            waveformPane->PageLeft();
            break;
        case Qt::Key_PageDown:
            waveformPane->PageRight();
            break;
        case Qt::Key_Left:
            waveformPane->StepLeft(kWaveformStep);
            break;
        case Qt::Key_Right:
            waveformPane->StepRight(kWaveformStep);
            break;
        default:
            // The base class ignores a key it does not use, so the event can travel on to the
            // parent widget.
            QWidget::keyPressEvent(event);
            return;
        }
    } else {
        switch (key) {
        case Qt::Key_PageUp:
            statePane->PageUp();
            break;
        case Qt::Key_PageDown:
            statePane->PageDown();
            break;
        case Qt::Key_Up:
            statePane->LineUp();
            break;
        case Qt::Key_Down:
            statePane->LineDown();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
    }
    // Keys move the pane without going through a bar, so the bar has to be brought up to date
    // before the move is passed on.
    WriteBackAxis();
    AfterAxisMove();
}

void CTraceView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    if (waveformPane) {
        namespace wf = display::waveform;
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (modifiers & Qt::ControlModifier) {
            // Ctrl+wheel zooms about the pointer, a step of the zoom commands per notch.
            wheelZoom += angle.y() != 0 ? angle.y() : angle.x();
            const int x = static_cast<int>(event->position().x());
            // Turns are collected until a full notch of 120 is reached, and the rest is kept for
            // the next event: three events of 50 make 150, which gives one zoom step and leaves
            // 30. The zoom is read again on each pass, because the pass before has changed it.
            for (; wheelZoom >= 120; wheelZoom -= 120)
                ZoomAt(wf::ZoomIn(waveformPane->Zoom()), x);
            for (; wheelZoom <= -120; wheelZoom += 120)
                ZoomAt(wf::ZoomOut(waveformPane->Zoom(), waveformPane->ZoomOutLimit()), x);
            event->accept();
            return;
        }
        // Shift+wheel and a sideways wheel scroll the samples; the wheel scrolls the rows, or the
        // samples when every row fits.
        const bool sideways = (modifiers & Qt::ShiftModifier) || angle.y() == 0;
        // A sideways wheel has no vertical part, so its horizontal one is used; a message with
        // neither does nothing.
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        if (delta == 0)
            return;
        // One step per message, however far the wheel turned: a row, or four steps of the samples.
        if (!sideways && waveformPane->CanScrollVertically()) {
            delta > 0 ? waveformPane->PageUp() : waveformPane->PageDown();
            // Only the row bar needs writing here. The return skips the axis write-back and the
            // sync, as the shown samples have not changed.
            updatingBars = true;
            verticalBar->setValue(waveformPane->RowScrollPosition());
            updatingBars = false;
            return;
        }
        // A positive turn goes back towards the start of the trace, a negative one towards its
        // end.
        delta > 0 ? waveformPane->StepLeft(kWaveformStep) : waveformPane->StepRight(kWaveformStep);
    } else {
        const int delta = angle.y();
        if (delta == 0)
            return;
        delta > 0 ? statePane->LineUp() : statePane->LineDown();
    }
    WriteBackAxis();
    AfterAxisMove();
}

// The pane takes what the bars leave, and the max calls keep sizes from going negative in a tiny
// window.
void CTraceView::Layout() {
    const int cx = width();
    const int cy = height();
    const int w = verticalBar->sizeHint().width();
    const int h = horizontalBar->sizeHint().height();
    QWidget* pane = statePane ? static_cast<QWidget*>(statePane) : waveformPane;
    pane->setGeometry(0, 0, std::max(0, cx - w), std::max(0, cy - h));
    verticalBar->setGeometry(cx - w, 17, w, std::max(0, cy - h - 17));
    if (zoomBar) {
        // The zoom bar gets 15 percent of the width and the horizontal bar the rest up to the
        // vertical bar: a view 800 wide with a vertical bar of 16 gives 120 and 664.
        const int zoomWidth = cx * 15 / 100;
        zoomBar->setGeometry(0, cy - h, zoomWidth, h);
        horizontalBar->setGeometry(zoomWidth, cy - h, std::max(0, cx - w - zoomWidth), h);
    } else {
        horizontalBar->setGeometry(0, cy - h, std::max(0, cx - w), h);
    }
}

// The layout comes first, because the bar ranges are computed from the pane's new size.
void CTraceView::resizeEvent(QResizeEvent*) {
    Layout();
    UpdateScrollBars();
    // How far Zoom Out goes depends on the width.
    if (frame)
        frame->CommandStateChanged();
}

// This shows only where no child lies: the corner between the bars and the strip above the
// vertical bar.
void CTraceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(160, 160, 160));
}

void CTraceView::showEvent(QShowEvent*) {
    if (!firstUpdateDone)
        FirstUpdate();
}

void CTraceView::FirstUpdate() {
    if (firstUpdateDone)
        return;
    firstUpdateDone = true;
    Layout();
    UpdateScrollBars();
    const TraceViewSource source = Source();
    const std::int32_t trigger = source.Marker(CVantorDoc::kTriggerMarker);
    if (frame) {
        if (trigger >= 0)
            frame->SetCounters(trigger, source.SampleCount() - trigger - 1);
        else if (!IsPowerZoom() && !doc.Triggered())
            frame->SetCounters(doc.SampleCount(), 0);
        else
            frame->SetCounters(0, 0);
        frame->FollowSetupName();
    }
    if (doc.IsRealTime())
        timer.start();
    CTraceView* same = nullptr;
    for (CTraceView* other : Registry())
        if (other != this && &other->doc == &doc && other->firstUpdateDone &&
            other->IsPowerZoom() == IsPowerZoom())
            same = other;
    if (statePane)
        statePane->Attach(&doc);
    else
        waveformPane->Attach(source);
    if (same)
        ScrollTo(same->FirstShownSample());
    else if (trigger >= 0 && (IsPowerZoom() || !doc.IsRealTime()))
        CenterOn(trigger); // what happened at the trigger is the first question about a saved trace
    else
        ScrollTo(0);
    UpdateScrollBars();
    if (frame) {
        TracePositionBar* bar = frame->PositionBar();
        bar->SetSampleCount(source.SampleCount());
        bar->SetTrigger(trigger);
        bar->SetMarker(1, source.Marker(1));
        bar->SetMarker(2, source.Marker(2));
        UpdatePositionRange();
        if (!doc.IsRealTime())
            frame->SetCaptureState(CaptureDisplayState::Saved, -1);
    }
    RefreshTimes();
}

signals::SignalList& CTraceView::ShownList() const {
    // Returned by reference, so the signal menu changes the list itself and not a copy.
    return statePane ? doc.StateList() : Source().List();
}

void CTraceView::RefreshTimes() {
    if (!frame)
        return;
    const TraceViewSource source = Source();
    signals::SignalList& list = ShownList();
    const bool ps = IsPowerZoom();
    // The marker fields read as the markers' ACCUM cells: the time of the marker from the trigger.
    frame->SetTimes(doc.ElapsedText(source.Marker(1), source.Marker(2), list, ps),
                    doc.TimeFromTriggerText(1, list, ps), doc.TimeFromTriggerText(2, list, ps));
}

void CTraceView::RedrawPane() {
    if (statePane)
        statePane->Redraw();
    else
        waveformPane->Redraw();
}

// One tick handles one of three phases. While the capture is active it shows live counts and
// returns; after that a pending capture is taken over, and the frame shows either the progress of
// the upload or the idle state.
void CTraceView::StatusTick() {
    doc.TakeNotices();
    if (!doc.IsRealTime() || !frame)
        return;
    TraceUpload& upload = doc.Upload();
    // The status is read once per tick, so the counters, the prompt, the position bar and the
    // status window agree with each other.
    const analyzer::CaptureStatus status = services.link.GetCaptureStatus();
    if (upload.IsCaptureActive()) {
        // Bits 0 to 2 count from 0 and the display from 1, so a state of 0x22 is shown as level 3
        // with the trigger seen.
        const int level = (status.captureState & 7) + 1;
        frame->SetCounters(status.samplesBeforeTrigger, status.samplesAfterTrigger);
        frame->SetCaptureState(CaptureDisplayState::Active, level);
        frame->SetProgress({});
        ShowPrompt(CapturePromptText(level, status.samplesBeforeTrigger, status.samplesAfterTrigger,
                                     (status.captureState & kStateTriggered) != 0));
        frame->PositionBar()->SetCaptureCounts(static_cast<std::int32_t>(status.samplesBeforeTrigger),
                                               static_cast<std::int32_t>(status.samplesAfterTrigger));
        if (statusWanted) {
            // Created on demand, so a window that has been destroyed in the meantime is opened
            // again by the next active tick.
            if (!statusWindow) {
                statusWindow = new CTraceStatusWindow(window());
                statusWindow->show();
            }
            statusWindow->Update(status, doc.Setup());
        }
        return;
    }
    delete statusWindow.data();
    statusWindow = nullptr;
    // Done before the upload is asked whether it is reading, so that a change made by the
    // take-over shows in this same tick.
    if (doc.CapturePending())
        doc.TakeOverCapture();
    const bool reading = upload.IsUploading();
    // The whole trace is in: the time columns take the width of its ends.
    if (!reading && frame->CaptureState() != CaptureDisplayState::Idle && statePane &&
        statePane->RefitColumns())
        UpdateScrollBars();
    // Must follow the refit test above, which compares with the frame's old state. Once Idle is
    // stored, later idle ticks skip the refit.
    frame->SetCaptureState(reading ? CaptureDisplayState::Reading : CaptureDisplayState::Idle, -1);
    if (reading) {
        const int loaded = upload.LoadedSampleCount();
        frame->SetProgress(ReadingProgressText(loaded, upload.SampleCount()));
        ShowPrompt(ReadingPromptText(loaded, upload.SampleCount()));
    } else {
        frame->SetProgress({});
        ShowPrompt({});
    }
}

// Repeats of the same text are dropped, so the timer does not rewrite the prompt on each tick. An
// empty text gets through once after a prompt of this view and then not again until another has
// been shown.
void CTraceView::ShowPrompt(const std::string& text) {
    // Only this view's own prompt is taken back; the bar is not cleared on every idle tick.
    if (!frame || (text.empty() && !promptShown) || text == lastPrompt)
        return;
    frame->Host().ShowPrompt(text);
    promptShown = !text.empty();
    lastPrompt = text;
}

// A removed marker, below zero, or one within the shown samples needs just a redraw in place. A
// marker outside them pulls the view to it. The position bar is told in either case.
void CTraceView::MarkerMoved(int which, std::int32_t marker) {
    const std::int32_t last = statePane ? statePane->LastVisibleSample() : waveformPane->LastVisibleSample();
    if (marker < 0 || (marker >= FirstShownSample() && marker <= last)) {
        if (statePane) {
            statePane->Redraw();
        } else {
            waveformPane->RedrawTraces();
            waveformPane->RedrawValues();
        }
    } else {
        CenterOn(marker);
    }
    if (frame)
        frame->PositionBar()->SetMarker(which, marker);
}

// Handles the document's change notices. The times are refreshed before the hint is looked at, and
// the trigger is read afresh, because any of these changes may have moved them.
void CTraceView::OnUpdate(platform::View*, TraceDocHint hint, const TraceDocUpdate& data) {
    RefreshTimes();
    TracePositionBar* bar = frame ? frame->PositionBar() : nullptr;
    const TraceViewSource source = Source();
    const std::int32_t trigger = source.Marker(CVantorDoc::kTriggerMarker);
    switch (hint) {
    case kHintMarker1:
    case kHintMarker2:
        // Main trace and power zoom have separate markers, so each kind of view answers only to
        // its own pair of hints.
        if (!IsPowerZoom()) {
            const int which = hint == kHintMarker1 ? 1 : 2;
            MarkerMoved(which, doc.Marker(which));
        }
        break;
    case kHintPowerZoomMarker1:
    case kHintPowerZoomMarker2:
        if (IsPowerZoom()) {
            const int which = hint == kHintPowerZoomMarker1 ? 1 : 2;
            MarkerMoved(which, doc.PowerZoomMarker(which));
        }
        break;
    case kHintCaptureStarted: {
        if (bar) {
            // No samples exist yet, so the bar is drawn from the buffer size and the chosen
            // trigger position. With a buffer of 64 K the count is 65536; code 4 puts the trigger
            // at 49152 and code 5 at 65535, the last index.
            const std::int32_t count = services.link.GetBufferSizeK() * 1024;
            std::int32_t t = 0;
            // Trigger position codes 1..5 are 0%, 25%, 50%, 75% and 100% of the buffer.
            switch (doc.Setup().TriggerPosition()) {
            case 2:
                t = count / 4;
                break;
            case 3:
                t = count / 2;
                break;
            case 4:
                t = count * 3 / 4;
                break;
            case 5:
                t = count - 1;
                break;
            default:
                break;
            }
            bar->SetSampleCount(count);
            bar->SetTrigger(t);
            bar->SetCaptureCounts(-1, -1);
            bar->SetMarker(1, -1);
            bar->SetMarker(2, -1);
            bar->SetShownRange(-1, -1);
        }
        // Read at each start, so a changed preference takes effect with the next capture.
        // StatusTick acts on it.
        statusWanted =
            services.profile.GetInt(platform::keys::kDisplay, platform::keys::kShowTraceStatus, 0) != 0;
        UpdateScrollBars();
        RedrawPane();
        break;
    }
    // The pane is attached again before it is centred, so the scroll works on the new samples and
    // not on the earlier trace.
    case kHintCaptureTakenOver:
        if (statePane)
            statePane->Attach(&doc);
        else
            waveformPane->Attach(source);
        UpdateScrollBars();
        CenterOn(trigger);
        // The real count and trigger replace the estimates that were drawn when the capture
        // started.
        if (bar) {
            bar->SetSampleCount(source.SampleCount());
            bar->SetTrigger(trigger);
            bar->SetCaptureCounts(-1, -1);
            bar->SetMarker(1, -1);
            bar->SetMarker(2, -1);
            UpdatePositionRange();
        }
        if (frame && trigger >= 0)
            frame->SetCounters(trigger, source.SampleCount() - trigger - 1);
        else if (frame && !doc.Triggered())
            // Every sample of a capture that never triggered lies before the trigger.
            frame->SetCounters(source.SampleCount(), 0);
        break;
    case kHintFileRead:
        UpdateScrollBars();
        CenterOn(trigger);
        if (IsPowerZoom() && frame)
            frame->SetCounters(kPowerZoomTrigger, kPowerZoomTrigger);
        if (bar) {
            bar->SetSampleCount(source.SampleCount());
            bar->SetTrigger(trigger);
            if (IsPowerZoom())
                UpdatePositionRange();
        }
        break;
    case kHintBlockArrived:
        if (data.powerZoom) {
            if (IsPowerZoom()) {
                // The records in front of the trigger come first: a view opened before them now has
                // a trigger to centre on.
                if (data.first == 0)
                    CenterOn(trigger);
                UpdateScrollBars();
                waveformPane->RedrawTraces();
            }
        } else if (!IsPowerZoom()) {
            // Redraws only if the block overlaps the shown samples. A block of 256 from 1000
            // covers 1000 to 1255, so a view starting at 1200 is redrawn and one starting at 1256
            // is not. The 64-bit sums keep large indexes from overflowing.
            const std::int64_t first = FirstShownSample();
            const std::int64_t last = first + VisibleCount() - 1;
            if (data.first <= last && std::int64_t{data.first} + data.count - 1 >= first) {
                if (statePane && statePane->RefitColumns())
                    UpdateScrollBars();
                RedrawPane();
            }
        }
        break;
    case kHintGoToSample:
        // Sample indexes of the main trace mean nothing in the power zoom records, so a view of
        // the other kind stays where it is.
        if (data.powerZoom == IsPowerZoom()) {
            CenterOn(data.first);
            UpdatePositionRange();
        }
        break;
    case kHintDescription:
        if (frame)
            frame->RebuildTitle();
        break;
    case kHintSetupName:
        // The folder may have changed with a setup saved elsewhere: every window lists it again.
        if (frame)
            frame->FillSetupList();
        break;
    case kHintFilterApplied:
        // The selected lines no longer stand for the same samples.
        if (statePane)
            statePane->ClearSelection();
        UpdateScrollBars();
        RedrawPane();
        break;
    default:
        RedrawPane();
        break;
    }
    // Markers, samples and the capture decide which of the trace commands can run.
    if (frame)
        frame->CommandStateChanged();
}

// Answers from the present state and changes nothing, so it can be asked at any time. Run asks it
// again before it acts.
bool CTraceView::CanRun(Command command) const {
    const bool pz = IsPowerZoom();
    switch (command) {
    case Command::Trigger:
        return doc.CanGoTo(CVantorDoc::GoTo::Trigger, pz);
    case Command::Marker1:
        return doc.CanGoTo(CVantorDoc::GoTo::Marker1, pz);
    case Command::Marker2:
        return doc.CanGoTo(CVantorDoc::GoTo::Marker2, pz);
    case Command::Start:
        return doc.CanGoTo(CVantorDoc::GoTo::Start, pz);
    case Command::End:
        return doc.CanGoTo(CVantorDoc::GoTo::End, pz);
    case Command::SampleNumber:
        return doc.CanGoTo(CVantorDoc::GoTo::SampleNumber, pz);
    case Command::FindPattern:
        // Available even without samples or a pattern, since this is where a pattern is entered.
        return true;
    case Command::FindNext:
    case Command::FindPrevious:
        return doc.CanFind();
    case Command::Filter:
        return doc.CanFilter(pz);
    case Command::ZoomIn:
        return waveformPane && display::waveform::CanZoomIn(waveformPane->Zoom());
    case Command::ZoomOut:
        return waveformPane &&
               display::waveform::CanZoomOut(waveformPane->Zoom(), waveformPane->ZoomOutLimit());
    case Command::ZoomFit:
        return waveformPane && Source().LineCount() > 0;
    case Command::Copy:
        return doc.CanCopy(pz);
    }
    return false;
}

// The CanRun test is also what lets the zoom cases below use waveformPane unchecked: for a listing
// they are refused here.
void CTraceView::Run(Command command) {
    if (!CanRun(command))
        return;
    const bool pz = IsPowerZoom();
    // A target that cannot be resolved gives a negative index and nothing happens. The view is not
    // scrolled here; the kHintGoToSample branch of OnUpdate does the centring.
    auto go = [this, pz](CVantorDoc::GoTo what, std::int32_t number = 0) {
        const std::int32_t index = doc.GoToIndex(what, number, pz);
        if (index >= 0)
            doc.GoToSample(index, pz);
    };
    switch (command) {
    case Command::Trigger:
        go(CVantorDoc::GoTo::Trigger);
        break;
    case Command::Marker1:
        go(CVantorDoc::GoTo::Marker1);
        break;
    case Command::Marker2:
        go(CVantorDoc::GoTo::Marker2);
        break;
    case Command::Start:
        go(CVantorDoc::GoTo::Start);
        break;
    case Command::End:
        go(CVantorDoc::GoTo::End);
        break;
    case Command::SampleNumber: {
        CGoToSampleDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            go(CVantorDoc::GoTo::SampleNumber, dialog.Number());
        break;
    }
    case Command::FindPattern: {
        CPatternDialog dialog(CPatternDialog::Kind::Search, doc.SearchPattern(), this);
        dialog.SetMenuContext(&services.catalogs, &services.messages, doc.Context().board.IsVmeFamily());
        // The result is not needed, because nothing is left to apply after the dialog; the filter
        // below takes effect only when its dialog is accepted.
        dialog.exec();
        break;
    }
    case Command::FindNext:
    case Command::FindPrevious:
        // The search is given the first shown sample as its position, so what it finds depends on
        // where the view is scrolled.
        doc.Find(command == Command::FindNext, FirstShownSample(), pz);
        break;
    case Command::Filter: {
        CPatternDialog dialog(CPatternDialog::Kind::Filter, doc.FilterPattern(), this);
        dialog.SetMenuContext(&services.catalogs, &services.messages, doc.Context().board.IsVmeFamily());
        if (dialog.exec() == QDialog::Accepted)
            doc.ApplyFilter(FirstShownSample());
        break;
    }
    case Command::ZoomIn:
        ApplyZoom(display::waveform::ZoomIn(waveformPane->Zoom()));
        break;
    case Command::ZoomOut:
        ApplyZoom(display::waveform::ZoomOut(waveformPane->Zoom(), waveformPane->ZoomOutLimit()));
        break;
    case Command::ZoomFit:
        // Goes to the pane directly and not through ZoomAt, so the bars and the position range
        // have to be refreshed here.
        waveformPane->ZoomToFit();
        UpdateScrollBars();
        UpdatePositionRange();
        break;
    case Command::Copy:
        CopyListing();
        break;
    }
}

void CTraceView::CopyListing() {
    // The rows selected in the listing, else what the view shows; in the text of the command line's
    // listing of the same samples, so that a pasted table and `quillon-cli list` agree.
    std::int32_t first = FirstShownSample();
    std::int32_t last = statePane ? statePane->LastVisibleSample() : waveformPane->LastVisibleSample();
    // A selection is kept in lines, which a filter can map to samples far apart, so both ends are
    // converted before use.
    if (statePane && statePane->HasSelection()) {
        first = doc.SampleOfLine(statePane->SelectionFirstLine());
        last = doc.SampleOfLine(statePane->SelectionLastLine());
    }
    if (first < 0 || last < first)
        return;
    // Indexes count from 0, while the listing takes sample numbers. If the first number is -512,
    // indexes 500 to 520 become -12 to 8.
    const std::int32_t offset = doc.FirstSampleNumber();
    const std::string text = StateListing::Text(doc, first + offset, last + offset);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Builds a fresh menu for each use. Its callback holds this view's pointer, so the menu must not
// outlive the view.
std::unique_ptr<display::ui::SignalMenu> CTraceView::MakeSignalMenu(signals::SignalDef* signal) {
    display::ui::SignalMenu::Context context;
    context.catalogs = &services.catalogs;
    context.messages = &services.messages;
    const TraceViewSource source = Source();
    // Held at zero before the cast, as a negative count would turn into a huge unsigned one.
    context.numSamples = static_cast<std::uint32_t>(std::max(0, source.SampleCount()));
    context.fill = [this](signals::SignalDef& made) {
        // Source is asked again instead of being captured, because samples may arrive while the
        // menu is open.
        const TraceViewSource from = Source();
        // The two kinds of view read different sample buffers. If the buffer is null or empty, the
        // new signal is left unfilled, though a listing still sizes its column.
        const std::uint8_t* samples = IsPowerZoom() ? doc.PowerZoomRecords() : doc.Upload().Samples();
        if (samples && from.SampleCount() > 0)
            signals::UpdateSignal(ShownList(), made, static_cast<std::uint32_t>(from.SampleCount()), samples);
        if (statePane)
            statePane->AutoSize(made);
    };
    return std::make_unique<display::ui::SignalMenu>(ShownList(), signal, std::move(context), this);
}

// Runs a menu entry by number without showing the menu, and returns what the entry reported. The
// redraw and the bars follow either way, since an entry can change the list and with it the width
// or height to scroll.
bool CTraceView::RunSignalCommand(signals::SignalDef* signal, int number) {
    auto menu = MakeSignalMenu(signal);
    const bool done = menu->Run(number);
    RedrawPane();
    UpdateScrollBars();
    return done;
}

void CTraceView::ShowSignalMenu(signals::SignalDef* signal, const QPoint& globalPos) {
    auto menu = MakeSignalMenu(signal);
    // Blocks until the menu closes, so the menu object stays alive throughout and the refresh
    // below already sees the chosen change.
    menu->Menu()->exec(globalPos);
    RedrawPane();
    UpdateScrollBars();
}

} // namespace trace::ui
