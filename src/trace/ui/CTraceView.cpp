#include "trace/ui/CTraceView.h"

#include "display/StateListGeometry.h"
#include "display/ui/SignalMenu.h"
#include "display/ui/StateListPane.h"
#include "link/AnalyzerLink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "signals/SignalUpdate.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/CGoToSampleDialog.h"
#include "trace/ui/CPatternDialog.h"
#include "trace/ui/CTraceStatusWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace trace::ui {

namespace {

std::vector<CTraceView*>& Registry() {
    static std::vector<CTraceView*> views;
    return views;
}

constexpr int kStatusPeriodMs = 200;

} // namespace

const std::vector<CTraceView*>& CTraceView::AllViews() {
    return Registry();
}

CTraceStatusWindow* CTraceView::StatusWindow() const {
    return statusWindow.data();
}

CTraceView::CTraceView(CVantorDoc& document, CChildFrame* frame, const TraceWindowServices& services,
                       QWidget* parent)
    : QWidget(parent), doc(document), frame(frame), services(services),
      pane(new display::ui::StateListPane(services.profile, this)),
      verticalBar(new QScrollBar(Qt::Vertical, this)), horizontalBar(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    pane->setFocusProxy(this);
    verticalBar->setRange(0, display::listing::kAxisRange);
    verticalBar->setEnabled(false);
    horizontalBar->setEnabled(false);
    connect(verticalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnVerticalAction);
    connect(verticalBar, &QScrollBar::sliderMoved, this, [this](int p) {
        if (updatingBars)
            return;
        const std::int32_t line = display::listing::AxisLine(p, doc.LineCount());
        const std::int32_t sample = doc.LineCount() > 0 ? doc.SampleOfLine(line) : -1;
        if (sample >= 0)
            pane->ScrollToSample(sample);
        AfterAxisMove();
    });
    connect(verticalBar, &QScrollBar::sliderReleased, this, [this] { WriteBackAxis(); });
    connect(horizontalBar, &QScrollBar::actionTriggered, this, &CTraceView::OnHorizontalAction);
    connect(horizontalBar, &QScrollBar::sliderMoved, this, [this](int p) {
        if (!updatingBars)
            pane->SetHorizontalOffset(p);
    });
    connect(horizontalBar, &QScrollBar::sliderReleased, this,
            [this] { horizontalBar->setValue(pane->HorizontalOffset()); });
    connect(pane, &display::ui::StateListPane::ColumnsChanged, this, [this] { UpdateScrollBars(); });
    connect(pane, &display::ui::StateListPane::HeaderMenuRequested, this, &CTraceView::ShowSignalMenu);
    connect(&timer, &QTimer::timeout, this, &CTraceView::StatusTick);
    timer.setInterval(kStatusPeriodMs);
    doc.AddObserver(this);
    Registry().push_back(this);
}

CTraceView::~CTraceView() {
    timer.stop();
    delete statusWindow.data();
    doc.RemoveObserver(this);
    auto& views = Registry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

std::int32_t CTraceView::FirstShownSample() const {
    return pane->TopSample();
}

int CTraceView::VisibleCount() const {
    return pane->VisibleRows();
}

std::int32_t CTraceView::MiddleSample() const {
    return std::min<std::int32_t>(FirstShownSample() + VisibleCount() / 2,
                                  std::max(0, doc.SampleCount() - 1));
}

void CTraceView::CenterOn(std::int32_t sample) {
    const int h = VisibleCount() / 2;
    ScrollTo(sample <= h ? 0 : sample - h);
}

void CTraceView::ScrollTo(std::int32_t sample) {
    pane->ScrollToSample(sample);
    WriteBackAxis();
}

void CTraceView::WriteBackAxis() {
    updatingBars = true;
    verticalBar->setValue(display::listing::AxisPosition(pane->TopLine(), doc.LineCount()));
    updatingBars = false;
}

void CTraceView::UpdateScrollBars() {
    updatingBars = true;
    const int page = display::listing::AxisPage(VisibleCount(), doc.LineCount());
    verticalBar->setPageStep(std::max(1, page));
    verticalBar->setRange(0, display::listing::kAxisRange - page);
    verticalBar->setSingleStep(1);
    verticalBar->setEnabled(pane->CanScrollVertically());
    verticalBar->setValue(display::listing::AxisPosition(pane->TopLine(), doc.LineCount()));

    const int total = pane->TotalColumnWidth();
    if (doc.SampleCount() > 0) {
        const int hpage = std::max(250, pane->VisibleColumnWidth());
        horizontalBar->setPageStep(hpage);
    }
    horizontalBar->setRange(0, std::max(0, total - pane->VisibleColumnWidth()));
    horizontalBar->setEnabled(pane->CanScrollHorizontally());
    horizontalBar->setValue(pane->HorizontalOffset());
    updatingBars = false;
}

void CTraceView::UpdatePositionRange() {
    if (!frame)
        return;
    const std::int32_t first = FirstShownSample();
    frame->PositionBar()->SetShownRange(first, first + VisibleCount() - 1);
}

void CTraceView::SyncViews() {
    for (CTraceView* other : Registry()) {
        if (other == this || &other->doc != &doc)
            continue;
        other->ScrollTo(FirstShownSample());
        other->UpdatePositionRange();
    }
}

void CTraceView::AfterAxisMove() {
    UpdatePositionRange();
    SyncViews();
}

void CTraceView::OnVerticalAction(int action) {
    if (updatingBars)
        return;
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
        pane->ScrollToSample(std::max(0, doc.SampleCount() - 1));
        break;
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
    horizontalBar->setSliderPosition(pane->HorizontalOffset());
}

void CTraceView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        pane->PageUp();
        break;
    case Qt::Key_PageDown:
        pane->PageDown();
        break;
    case Qt::Key_Up:
        pane->LineUp();
        break;
    case Qt::Key_Down:
        pane->LineDown();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    WriteBackAxis();
    AfterAxisMove();
}

void CTraceView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // One line per message, however far the wheel turned.
    if (delta > 0)
        pane->LineUp();
    else
        pane->LineDown();
    WriteBackAxis();
    AfterAxisMove();
}

void CTraceView::Layout() {
    const int cx = width();
    const int cy = height();
    const int w = verticalBar->sizeHint().width();
    const int h = horizontalBar->sizeHint().height();
    pane->setGeometry(0, 0, std::max(0, cx - w), std::max(0, cy - h));
    verticalBar->setGeometry(cx - w, 17, w, std::max(0, cy - h - 17));
    horizontalBar->setGeometry(0, cy - h, std::max(0, cx - w), h);
}

void CTraceView::resizeEvent(QResizeEvent*) {
    Layout();
    UpdateScrollBars();
}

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
    const std::int32_t trigger = doc.Marker(CVantorDoc::kTriggerMarker);
    if (frame) {
        if (trigger >= 0)
            frame->SetCounters(trigger, doc.SampleCount() - trigger - 1);
        else
            frame->SetCounters(0, 0);
        frame->FollowSetupName();
    }
    if (doc.IsRealTime())
        timer.start();
    CTraceView* same = nullptr;
    for (CTraceView* other : Registry())
        if (other != this && &other->doc == &doc && other->firstUpdateDone)
            same = other;
    pane->Attach(&doc);
    if (same)
        ScrollTo(same->FirstShownSample());
    else
        ScrollTo(0);
    UpdateScrollBars();
    if (frame) {
        TracePositionBar* bar = frame->PositionBar();
        bar->SetSampleCount(doc.SampleCount());
        bar->SetTrigger(trigger);
        bar->SetMarker(1, doc.Marker(1));
        bar->SetMarker(2, doc.Marker(2));
        UpdatePositionRange();
        if (!doc.IsRealTime())
            frame->SetCaptureState(CaptureDisplayState::Saved, -1);
    }
    RefreshTimes();
}

void CTraceView::RefreshTimes() {
    if (!frame)
        return;
    const std::int32_t trigger = doc.Marker(CVantorDoc::kTriggerMarker);
    const std::int32_t m1 = doc.Marker(1);
    const std::int32_t m2 = doc.Marker(2);
    frame->SetTimes(doc.ElapsedText(m1, m2, doc.StateList(), false),
                    doc.ElapsedText(m1, trigger, doc.StateList(), false),
                    doc.ElapsedText(m2, trigger, doc.StateList(), false));
}

void CTraceView::StatusTick() {
    doc.TakeNotices();
    if (!doc.IsRealTime() || !frame || !services.link)
        return;
    TraceUpload& upload = doc.Upload();
    const analyzer::CaptureStatus status = services.link->GetCaptureStatus();
    if (upload.IsCaptureActive()) {
        frame->SetCounters(status.samplesBeforeTrigger, status.samplesAfterTrigger);
        frame->SetCaptureState(CaptureDisplayState::Active, (status.captureState & 7) + 1);
        frame->PositionBar()->SetCaptureCounts(static_cast<std::int32_t>(status.samplesBeforeTrigger),
                                               static_cast<std::int32_t>(status.samplesAfterTrigger));
        if (statusWanted) {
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
    if (doc.CapturePending())
        doc.TakeOverCapture();
    frame->SetCaptureState(upload.IsUploading() ? CaptureDisplayState::Reading : CaptureDisplayState::Idle,
                           -1);
}

void CTraceView::OnDocUpdate(CVantorDoc&, int hint, const TraceDocUpdate& data) {
    RefreshTimes();
    TracePositionBar* bar = frame ? frame->PositionBar() : nullptr;
    const std::int32_t trigger = doc.Marker(CVantorDoc::kTriggerMarker);
    switch (hint) {
    case kHintMarker1:
    case kHintMarker2: {
        const int which = hint == kHintMarker1 ? 1 : 2;
        const std::int32_t marker = doc.Marker(which);
        if (marker < 0 || (marker >= FirstShownSample() && marker <= pane->LastVisibleSample()))
            pane->Redraw();
        else
            CenterOn(marker);
        if (bar)
            bar->SetMarker(which, marker);
        break;
    }
    case kHintPowerZoomMarker1:
    case kHintPowerZoomMarker2:
        break;
    case kHintCaptureStarted: {
        if (bar) {
            const std::int32_t count = (services.link ? services.link->GetBufferSizeK() : 0) * 1024;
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
        if (services.profile)
            statusWanted =
                services.profile->GetInt(platform::keys::kDisplay, platform::keys::kShowTraceStatus, 0) != 0;
        UpdateScrollBars();
        pane->Redraw();
        break;
    }
    case kHintCaptureTakenOver:
        pane->Attach(&doc);
        UpdateScrollBars();
        CenterOn(trigger);
        if (bar) {
            bar->SetSampleCount(doc.SampleCount());
            bar->SetTrigger(trigger);
            bar->SetCaptureCounts(-1, -1);
            bar->SetMarker(1, -1);
            bar->SetMarker(2, -1);
            UpdatePositionRange();
        }
        if (frame && trigger >= 0)
            frame->SetCounters(trigger, doc.SampleCount() - trigger - 1);
        break;
    case kHintFileRead:
        UpdateScrollBars();
        CenterOn(trigger);
        if (bar) {
            bar->SetSampleCount(doc.SampleCount());
            bar->SetTrigger(trigger);
        }
        break;
    case kHintBlockArrived:
        if (!data.powerZoom) {
            const std::int64_t first = FirstShownSample();
            const std::int64_t last = first + VisibleCount() - 1;
            if (data.first <= last && std::int64_t{data.first} + data.count - 1 >= first)
                pane->Redraw();
        }
        break;
    case kHintGoToSample:
        if (!data.powerZoom) {
            CenterOn(data.first);
            UpdatePositionRange();
        }
        break;
    case kHintDescription:
        if (frame)
            frame->RebuildTitle();
        break;
    case kHintSetupName:
        if (frame)
            frame->FollowSetupName();
        break;
    case kHintFilterApplied:
        UpdateScrollBars();
        pane->Redraw();
        break;
    default:
        pane->Redraw();
        break;
    }
}

bool CTraceView::CanRun(Command command) const {
    switch (command) {
    case Command::Trigger:
        return doc.CanGoTo(CVantorDoc::GoTo::Trigger);
    case Command::Marker1:
        return doc.CanGoTo(CVantorDoc::GoTo::Marker1);
    case Command::Marker2:
        return doc.CanGoTo(CVantorDoc::GoTo::Marker2);
    case Command::Start:
        return doc.CanGoTo(CVantorDoc::GoTo::Start);
    case Command::End:
        return doc.CanGoTo(CVantorDoc::GoTo::End);
    case Command::SampleNumber:
        return doc.CanGoTo(CVantorDoc::GoTo::SampleNumber);
    case Command::FindPattern:
        return true;
    case Command::FindNext:
    case Command::FindPrevious:
        return doc.CanFind();
    case Command::Filter:
        return doc.CanFilter(false);
    }
    return false;
}

void CTraceView::Run(Command command) {
    if (!CanRun(command))
        return;
    auto go = [this](CVantorDoc::GoTo what, std::int32_t number = 0) {
        const std::int32_t index = doc.GoToIndex(what, number);
        if (index >= 0)
            doc.GoToSample(index, false);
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
        dialog.SetMenuContext(services.catalogs, services.messages, doc.Context().board.IsVmeFamily());
        dialog.exec();
        break;
    }
    case Command::FindNext:
    case Command::FindPrevious:
        doc.Find(command == Command::FindNext, FirstShownSample());
        break;
    case Command::Filter: {
        CPatternDialog dialog(CPatternDialog::Kind::Filter, doc.FilterPattern(), this);
        dialog.SetMenuContext(services.catalogs, services.messages, doc.Context().board.IsVmeFamily());
        if (dialog.exec() == QDialog::Accepted)
            doc.ApplyFilter(FirstShownSample());
        break;
    }
    }
}

std::unique_ptr<display::ui::SignalMenu> CTraceView::MakeSignalMenu(signals::SignalDef* signal) {
    display::ui::SignalMenu::Context context;
    context.catalogs = services.catalogs;
    context.messages = services.messages;
    context.numSamples = static_cast<std::uint32_t>(std::max(0, doc.SampleCount()));
    context.fill = [this](signals::SignalDef& made) {
        const std::uint8_t* samples = doc.Upload().Samples();
        if (samples && doc.SampleCount() > 0)
            signals::UpdateSignal(doc.StateList(), made, static_cast<std::uint32_t>(doc.SampleCount()),
                                  samples);
        pane->AutoSize(made);
    };
    return std::make_unique<display::ui::SignalMenu>(doc.StateList(), signal, std::move(context), this);
}

bool CTraceView::RunSignalCommand(signals::SignalDef* signal, int number) {
    auto menu = MakeSignalMenu(signal);
    const bool done = menu->Run(number);
    pane->Redraw();
    UpdateScrollBars();
    return done;
}

void CTraceView::ShowSignalMenu(signals::SignalDef* signal, const QPoint& globalPos) {
    auto menu = MakeSignalMenu(signal);
    menu->Menu()->exec(globalPos);
    pane->Redraw();
    UpdateScrollBars();
}

} // namespace trace::ui
