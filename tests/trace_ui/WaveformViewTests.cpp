// The waveform view: markers by click at both kinds of zoom, the zoom bar and commands, keys, wheel
// and bars, drawing only once the span has arrived, the name column's drags, views of one document in
// step (power zoom views among themselves) and the switch between state and waveform windows.

#include "TraceUiFixture.h"

#include "display/WaveformGeometry.h"
#include "display/ui/WaveformPane.h"
#include "trace/ui/TraceWindows.h"

#include <QMdiArea>
#include <QTest>
#include <QWheelEvent>

namespace traceui {
namespace {

namespace wf = display::waveform;
using trace::TraceViewKind;
using trace::ui::CTraceView;

// The pixel where a line's left edge is drawn in the pane.
int XOf(display::ui::WaveformPane* pane, std::int32_t line) {
    return static_cast<int>(pane->AxisNow().XOfLine(line));
}

// One wheel message at (300, 100) of the view.
void Wheel(QWidget* view, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(QPointF(300, 100), view->mapToGlobal(QPointF(300, 100)), {}, angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

TEST_F(TraceUiTest, WaveformMarkerClicksPickTheSampleUnderThePointer) {
    trace::CVantorDoc& doc = MakeDoc(5000, 4999);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    CTraceView* view = frame.View();
    display::ui::WaveformPane* pane = view->Waveform();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(view->Pane(), nullptr);
    EXPECT_EQ(pane->Zoom(), 20);
    view->ScrollTo(100);
    const int y = 60;
    const struct {
        int zoom;
        int pixels; // from the trace area's left edge
        std::int32_t sample;
    } cases[] = {
        {20, 3 * 20, 103},      // on a sample edge
        {20, 3 * 20 + 9, 103},  // the left half of a sample picks it
        {20, 3 * 20 + 11, 104}, // the right half the next one
        {-7, 10, 170},          // seven samples per pixel
        {1, 40, 140},
    };
    for (const auto& c : cases) {
        view->ApplyZoom(c.zoom);
        view->ScrollTo(100);
        const int x = pane->AxisNow().traceLeft + c.pixels;
        QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        EXPECT_EQ(doc.Marker(1), c.sample) << "zoom " << c.zoom << " at +" << c.pixels;
        // A second click on the marker's own sample clears it.
        QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        EXPECT_EQ(doc.Marker(1), -1) << "zoom " << c.zoom;
    }
    view->ApplyZoom(20);
    view->ScrollTo(100);
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier, QPoint(XOf(pane, 105), y));
    EXPECT_EQ(doc.Marker(2), 105);
    EXPECT_EQ(frame.PositionBar()->Marker(2), 105);
    // Clicks in the name and value columns set no marker.
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane->NameWidth() + 10, y));
    EXPECT_EQ(doc.Marker(1), -1);
}

TEST_F(TraceUiTest, WaveformZoomFollowsTheBarAndTheCommands) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    CTraceView* view = frame.View();
    display::ui::WaveformPane* pane = view->Waveform();
    QScrollBar* zoom = view->ZoomBar();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->minimum(), -7);
    EXPECT_EQ(zoom->maximum(), 400);
    EXPECT_EQ(zoom->value(), 20);
    // The zoom bar sits left of the sample axis, 15% of the view wide.
    EXPECT_EQ(zoom->width(), view->width() * 15 / 100);
    EXPECT_EQ(view->HorizontalBar()->x(), zoom->width());

    view->Run(CTraceView::Command::ZoomIn);
    EXPECT_EQ(pane->Zoom(), 25);
    EXPECT_EQ(zoom->value(), 25);
    const struct {
        int from;
        QAbstractSlider::SliderAction action;
        int to;
    } steps[] = {
        {1, QAbstractSlider::SliderSingleStepSub, -2},  {-1, QAbstractSlider::SliderSingleStepAdd, 1},
        {3, QAbstractSlider::SliderPageStepSub, -2},    {-4, QAbstractSlider::SliderPageStepAdd, 1},
        {-7, QAbstractSlider::SliderSingleStepSub, -7}, {398, QAbstractSlider::SliderPageStepAdd, 400},
    };
    for (const auto& s : steps) {
        view->ApplyZoom(s.from);
        zoom->triggerAction(s.action);
        EXPECT_EQ(pane->Zoom(), s.to) << "from " << s.from;
        EXPECT_EQ(zoom->value(), s.to) << "from " << s.from;
    }
    // The commands stop at the ends of the range.
    view->ApplyZoom(400);
    EXPECT_FALSE(view->CanRun(CTraceView::Command::ZoomIn));
    EXPECT_TRUE(view->CanRun(CTraceView::Command::ZoomOut));
    view->ApplyZoom(-7);
    EXPECT_FALSE(view->CanRun(CTraceView::Command::ZoomOut));
    view->ApplyZoom(-5);
    view->Run(CTraceView::Command::ZoomIn);
    EXPECT_EQ(pane->Zoom(), 1);
    // A state listing has no zoom.
    auto& state = MakeFrame(doc, 20);
    EXPECT_EQ(state.View()->ZoomBar(), nullptr);
    EXPECT_FALSE(state.View()->CanRun(CTraceView::Command::ZoomIn));
}

TEST_F(TraceUiTest, WaveformKeysWheelAndBars) {
    trace::CVantorDoc& doc = MakeDoc(50000, 49999);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    CTraceView* view = frame.View();
    display::ui::WaveformPane* pane = view->Waveform();
    view->ScrollTo(1000);
    ASSERT_EQ(pane->FirstSample(), 1000);
    const std::int32_t visible = pane->VisibleSamples();
    ASSERT_GT(visible, 10);

    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(pane->FirstSample(), 1000);
    EXPECT_EQ(pane->PixelOffset(), 4);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(pane->PixelOffset(), 0);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(pane->FirstSample(), 1000 + visible);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(pane->FirstSample(), 1000);
    // Up and Down belong to the listing.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(pane->FirstSample(), 1000);
    EXPECT_EQ(pane->FirstSignal(), 0);
    // A Shift+wheel turn of three notches in one message moves one wheel step along the samples: four
    // pixel steps. The plain wheel moves the rows, one row per message, while they do not all fit.
    Wheel(view, QPoint(0, -360), Qt::ShiftModifier);
    EXPECT_EQ(pane->PixelOffset(), 4);
    ASSERT_TRUE(pane->CanScrollVertically());
    const int firstRow = pane->FirstSignal();
    Wheel(view, QPoint(0, -360));
    EXPECT_GT(pane->FirstSignal(), firstRow);
    EXPECT_EQ(view->VerticalBar()->value(), pane->RowScrollPosition());
    Wheel(view, QPoint(0, 120));
    EXPECT_EQ(pane->FirstSignal(), firstRow);
    EXPECT_EQ(pane->PixelOffset(), 4);
    // A sideways wheel moves the samples.
    Wheel(view, QPoint(120, 0));
    EXPECT_EQ(pane->PixelOffset(), 0);

    // The sample axis: few visible samples against 100 000 lines still get a page of 250; the bar's
    // position follows the first line.
    QScrollBar* axis = view->HorizontalBar();
    EXPECT_EQ(axis->pageStep(), 250);
    EXPECT_TRUE(axis->isEnabled());
    EXPECT_EQ(axis->value(), 1000 * 10000 / 100000);
    axis->setSliderDown(true);
    axis->setSliderPosition(5000);
    axis->setSliderDown(false);
    EXPECT_EQ(pane->FirstSample(), 50000);
    EXPECT_EQ(frame.PositionBar()->FirstShown(), 50000);
    // The far end of the bar reaches the end of the trace.
    axis->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(pane->FirstSample(), 100000 - visible);

    // The signal rows: the bar covers every row with its gap and moves rows, not samples.
    QScrollBar* rows = view->VerticalBar();
    EXPECT_EQ(rows->maximum(), std::max(0, pane->TotalRowHeight() - (pane->height() - wf::kHeaderHeight)));
    ASSERT_TRUE(rows->isEnabled());
    rows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(pane->SignalOffset(), 1);
    rows->setSliderDown(true);
    rows->setSliderPosition(21 * 3);
    rows->setSliderDown(false);
    EXPECT_EQ(pane->RowScrollPosition(), 63);
    EXPECT_EQ(pane->FirstSample(), 100000 - visible);
}

// Zoom to Fit shows the whole trace; the zoom bar reaches out to it past -7 and back; Zoom In and Out
// keep the middle (or marker 1 when it is on screen) in place, Ctrl+wheel the point under the pointer.
TEST_F(TraceUiTest, WaveformZoomsOutToTheWholeTraceAboutItsAnchor) {
    trace::CVantorDoc& doc = MakeDoc(100000, 99999);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    CTraceView* view = frame.View();
    display::ui::WaveformPane* pane = view->Waveform();
    QScrollBar* zoom = view->ZoomBar();
    const int width = pane->AxisNow().traceWidth;
    const int fit = -((doc.SampleCount() + width - 1) / width);
    EXPECT_EQ(pane->ZoomOutLimit(), fit);
    EXPECT_LT(zoom->minimum(), -7);
    ASSERT_TRUE(view->CanRun(CTraceView::Command::ZoomFit));

    view->Run(CTraceView::Command::ZoomFit);
    EXPECT_EQ(pane->Zoom(), fit);
    EXPECT_EQ(view->FirstShownSample(), 0);
    EXPECT_EQ(pane->LastVisibleSample(), doc.SampleCount() - 1);
    EXPECT_EQ(zoom->value(), zoom->minimum());
    EXPECT_FALSE(view->CanRun(CTraceView::Command::ZoomOut));
    EXPECT_FALSE(pane->CanScrollHorizontally());
    QImage image(pane->size(), QImage::Format_RGB32);
    pane->Render(image);
    EXPECT_TRUE(pane->TracesDrawn());
    EXPECT_EQ(frame.PositionBar()->FirstShown(), 0);

    // The bar steps back in level by level to -7 and on as before.
    for (int i = 0; i < 40 && pane->Zoom() < -7; ++i)
        zoom->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(pane->Zoom(), -7);
    zoom->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(pane->Zoom(), -10);
    EXPECT_EQ(zoom->value(), -8);
    zoom->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(pane->Zoom(), fit);
    view->ApplyZoom(20);
    zoom->setSliderDown(true);
    zoom->setSliderPosition(zoom->minimum());
    zoom->setSliderDown(false);
    EXPECT_EQ(pane->Zoom(), fit);

    // Zoom In keeps the sample in the middle where it is.
    view->ApplyZoom(20);
    view->ScrollTo(50000);
    const wf::Axis before = pane->AxisNow();
    const int middle = before.traceLeft + before.traceWidth / 2;
    const std::int32_t centre = before.LineAt(middle);
    view->Run(CTraceView::Command::ZoomOut);
    EXPECT_EQ(pane->Zoom(), 15);
    EXPECT_NEAR(pane->AxisNow().LineAt(middle), centre, 1);
    view->Run(CTraceView::Command::ZoomOut);
    view->Run(CTraceView::Command::ZoomOut);
    view->Run(CTraceView::Command::ZoomOut);
    EXPECT_EQ(pane->Zoom(), -1);
    EXPECT_NEAR(pane->AxisNow().LineAt(middle), centre, 1);
    view->Run(CTraceView::Command::ZoomIn);
    EXPECT_EQ(pane->Zoom(), 4);
    EXPECT_NEAR(pane->AxisNow().LineAt(middle), centre, 1);

    // With marker 1 on screen the zoom keeps marker 1 in place.
    view->ApplyZoom(20);
    view->ScrollTo(50000);
    doc.SetMarker(1, 50010);
    const int markerX = XOf(pane, 50010);
    view->Run(CTraceView::Command::ZoomIn);
    EXPECT_EQ(pane->Zoom(), 25);
    EXPECT_EQ(XOf(pane, 50010), markerX);
    view->Run(CTraceView::Command::ZoomOut);
    view->Run(CTraceView::Command::ZoomOut);
    EXPECT_EQ(XOf(pane, 50010), markerX);
    doc.SetMarker(1, -1);

    // Ctrl+wheel zooms about the pointer: a notch a zoom step, the sample under it stays.
    view->ApplyZoom(20);
    view->ScrollTo(50000);
    const std::int32_t underPointer = pane->AxisNow().LineAt(300);
    Wheel(view, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(pane->Zoom(), 25);
    EXPECT_EQ(pane->AxisNow().LineAt(300), underPointer);
    Wheel(view, QPoint(0, -240), Qt::ControlModifier);
    EXPECT_EQ(pane->Zoom(), 15);
    EXPECT_EQ(pane->AxisNow().LineAt(300), underPointer);
    // Half a notch waits for the other half.
    Wheel(view, QPoint(0, 60), Qt::ControlModifier);
    EXPECT_EQ(pane->Zoom(), 15);
    Wheel(view, QPoint(0, 60), Qt::ControlModifier);
    EXPECT_EQ(pane->Zoom(), 20);
    EXPECT_EQ(zoom->value(), 20);
}

// A middle-button drag pans the trace and the rows; the bars and the other views follow.
TEST_F(TraceUiTest, WaveformMiddleButtonDragPans) {
    trace::CVantorDoc& doc = MakeDoc(5000, 4999);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    auto& other = MakeWindow(doc, TraceViewKind::Waveform);
    CTraceView* view = frame.View();
    display::ui::WaveformPane* pane = view->Waveform();
    view->ScrollTo(1000);
    QTest::mousePress(pane, Qt::MiddleButton, Qt::NoModifier, QPoint(500, 100));
    QTest::mouseMove(pane, QPoint(400, 100));
    QTest::mouseMove(pane, QPoint(300, 120));
    QTest::mouseRelease(pane, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 120));
    // 200 pixels to the left at 20 pixels a sample: 10 samples on.
    EXPECT_EQ(pane->FirstSample(), 1010);
    EXPECT_EQ(pane->PixelOffset(), 0);
    EXPECT_EQ(view->HorizontalBar()->value(), 1010 * 10000 / 10000);
    EXPECT_EQ(other.View()->FirstShownSample(), 1010);
    EXPECT_EQ(frame.PositionBar()->FirstShown(), 1010);
    // No marker was set by the middle button.
    EXPECT_EQ(doc.Marker(1), -1);
    EXPECT_EQ(doc.Marker(2), -1);
    // Dragging down shows the rows above, of which there are none here.
    EXPECT_EQ(pane->RowScrollPosition(), 0);
}

// The keys move the trace as soon as its window is activated, not the setup list of its bar.
TEST_F(TraceUiTest, KeysWorkAsSoonAsTheWindowIsActive) {
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    trace::CVantorDoc& doc = MakeDoc(50000, 49999);
    auto* first = new trace::ui::CChildFrame(doc, services, host, TraceViewKind::Waveform);
    auto* second = new trace::ui::CChildFrame(doc, services, host, TraceViewKind::State);
    for (auto* f : {first, second}) {
        area.addSubWindow(f);
        f->show();
    }
    QApplication::processEvents();
    area.setActiveSubWindow(second);
    area.setActiveSubWindow(first);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), first->View());
    const std::int32_t start = first->View()->FirstShownSample();
    const int setup = first->SetupList()->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(first->View()->FirstShownSample(), start);
    EXPECT_EQ(first->SetupList()->currentIndex(), setup);
    // A click in the pane keeps the keys with the view.
    area.setActiveSubWindow(second);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second->View());
    QTest::mouseClick(second->View()->Pane(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    EXPECT_EQ(QApplication::focusWidget(), second->View());
}

TEST_F(TraceUiTest, WaveformDrawsNoTracesUntilTheSpanHasArrived) {
    trace::TraceUpload upload;
    trace::TraceDocContext context = Context();
    context.analyzerUpload = &upload;
    docs.push_back(std::make_unique<trace::CVantorDoc>(context, true));
    trace::CVantorDoc& doc = *docs.back();
    std::uint8_t* records = upload.Allocate(100, 899);
    sim::FillWithTraffic({}, records, upload.SampleCount(), 30u << 2);
    doc.TakeOverCapture();
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    display::ui::WaveformPane* pane = frame.View()->Waveform();
    // Nothing has arrived.
    ASSERT_GT(pane->LastVisibleSample(), 32);
    pane->Redraw(false);
    EXPECT_FALSE(pane->TracesDrawn());

    // The blocks of the span arrive one by one; the traces show once the last of them is there.
    const std::int32_t first = pane->FirstSample();
    const std::int32_t last = pane->LastVisibleSample();
    for (std::int32_t block = first / 32 * 32; block <= last; block += 32) {
        EXPECT_FALSE(pane->TracesDrawn()) << "block " << block;
        upload.MarkLoaded(block, 32);
        doc.DeliverBlock(block, 32, upload.Sample(block), false);
        doc.TakeNotices();
    }
    EXPECT_TRUE(pane->TracesDrawn());
    // The windows and the document go before the upload they read.
    frames.clear();
    docs.clear();
}

TEST_F(TraceUiTest, WaveformNameColumnResizesAndMovesRows) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeWindow(doc, TraceViewKind::Waveform);
    display::ui::WaveformPane* pane = frame.View()->Waveform();
    const wf::Rows rows = pane->RowsNow();
    // The first shown row and the one after it.
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(rows.heights.size()) && shown.size() < 2; ++i)
        if (rows.heights[static_cast<std::size_t>(i)] > 0)
            shown.push_back(i);
    ASSERT_EQ(shown.size(), 2u);
    signals::SignalDef& firstRow = doc.WaveformList()[static_cast<std::size_t>(shown[0])];
    signals::SignalDef& secondRow = doc.WaveformList()[static_cast<std::size_t>(shown[1])];
    const int top = rows.RowTop(shown[0]);
    const int bottom = top + rows.heights[static_cast<std::size_t>(shown[0])];

    // A row's bottom edge drags its height, never below 20 pixels.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(20, bottom - 1));
    QTest::mouseMove(pane, QPoint(20, top + 5));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(20, top + 5));
    EXPECT_EQ(firstRow.height, 20);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(20, top + 19));
    QTest::mouseMove(pane, QPoint(20, top + 40));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(20, top + 40));
    EXPECT_EQ(firstRow.height, 40);

    // The name column's edge: never narrower than three characters.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane->NameWidth(), 8));
    QTest::mouseMove(pane, QPoint(2, 8));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(2, 8));
    EXPECT_EQ(pane->NameWidth(), pane->MinWidth());
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane->NameWidth(), 8));
    QTest::mouseMove(pane, QPoint(120, 8));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(120, 8));
    EXPECT_EQ(pane->NameWidth(), 120);

    // A plain click selects the row; dragging it over the next row moves it there.
    const int secondTop = pane->RowsNow().RowTop(shown[1]);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(30, top + 10));
    EXPECT_TRUE(firstRow.selected);
    EXPECT_FALSE(secondRow.selected);
    QTest::mouseMove(pane, QPoint(30, secondTop + 8));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(30, secondTop + 8));
    EXPECT_NE(&doc.WaveformList()[static_cast<std::size_t>(shown[0])], &firstRow);

    // The signal menu of a name works on the Waveform list, not on the listing's.
    signals::SignalDef* bus = nullptr;
    for (auto& signal : doc.WaveformList())
        if (signal->IsStart() && !signal->IsDecoded() && signal->groupName == "AD[63:0]")
            bus = signal.get();
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(bus->radix, signals::kBinary);
    EXPECT_TRUE(frame.View()->RunSignalCommand(bus, 20010));
    EXPECT_EQ(bus->radix, signals::kBinary);
    for (auto& signal : doc.StateList()) {
        if (signal->IsStart() && signal->groupName == "AD[63:0]") {
            EXPECT_NE(signal->radix, signals::kBinary);
        }
    }
}

// Normal and power zoom views of one document move, and centre on the go-to commands, each among
// their own kind; a power zoom view shows the 511 records around the trigger with their own markers
// and times in picoseconds.
TEST_F(TraceUiTest, PowerZoomViewsKeepToThemselves) {
    trace::CVantorDoc& doc = MakeDoc(5000, 4999);
    AddPowerZoom(doc);
    auto& normal = MakeWindow(doc, TraceViewKind::Waveform);
    auto& zoomA = MakeWindow(doc, TraceViewKind::PowerZoom, 540, 300);
    auto& zoomB = MakeWindow(doc, TraceViewKind::PowerZoom, 540, 300);
    CTraceView* a = zoomA.View();
    EXPECT_TRUE(a->IsPowerZoom());
    EXPECT_EQ(a->Source().SampleCount(), 511);
    EXPECT_EQ(zoomA.windowTitle(), "Power Zoom - ");
    EXPECT_FALSE(zoomA.StartButton()->isVisible());
    EXPECT_FALSE(zoomA.ViewSwitchButton()->isVisible());
    EXPECT_FALSE(zoomA.PowerZoomButton()->isVisible());
    EXPECT_TRUE(normal.PowerZoomButton()->isEnabled());
    // A power zoom view starts centred on its trigger.
    EXPECT_LE(a->FirstShownSample(), 255);
    EXPECT_GE(a->Waveform()->LastVisibleSample(), 255);

    normal.View()->ScrollTo(0);
    a->ScrollTo(0);
    zoomB.View()->ScrollTo(0);
    a->Run(CTraceView::Command::End);
    EXPECT_GT(a->FirstShownSample(), 0);
    EXPECT_EQ(zoomB.View()->FirstShownSample(), a->FirstShownSample());
    EXPECT_EQ(normal.View()->FirstShownSample(), 0);
    a->Run(CTraceView::Command::Trigger);
    EXPECT_EQ(zoomB.View()->FirstShownSample(), a->FirstShownSample());
    EXPECT_LE(a->FirstShownSample(), 255);
    EXPECT_EQ(normal.View()->FirstShownSample(), 0);

    // Scrolling one power zoom view moves the other, not the normal view.
    QTest::keyClick(a, Qt::Key_PageDown);
    EXPECT_EQ(zoomB.View()->FirstShownSample(), a->FirstShownSample());
    EXPECT_EQ(normal.View()->FirstShownSample(), 0);

    // A click sets the power zoom marker; the normal markers stay.
    display::ui::WaveformPane* pane = a->Waveform();
    a->ScrollTo(200);
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(XOf(pane, 210), 60));
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier, QPoint(XOf(pane, 212), 60));
    EXPECT_EQ(doc.PowerZoomMarker(1), 210);
    EXPECT_EQ(doc.PowerZoomMarker(2), 212);
    EXPECT_EQ(doc.Marker(1), -1);
    EXPECT_EQ(zoomA.TimeField(0)->text().toStdString(), doc.ElapsedText(210, 212, doc.PowerZoomList(), true));
    // Two samples of 3750 ps.
    EXPECT_EQ(zoomA.TimeField(0)->text(), "7.500ns");
    EXPECT_TRUE(normal.TimeField(0)->text().isEmpty());
}

TEST_F(TraceUiTest, ViewSwitchChangesTheWindowOrOpensAnother) {
    ShellWindow main(profile, messages);
    main.window.resize(1200, 800);
    main.window.show();
    QMdiArea& area = *main.area;
    trace::ui::TraceWindows windows(services, main.Shell(), platform::DataFolders("/nowhere", {}, {}),
                                    shell::kTraceDoc);
    trace::CVantorDoc& doc = MakeDoc(2000, 1999);
    // The document is owned by the test; the windows only show it.
    trace::ui::CChildFrame* wave =
        new trace::ui::CChildFrame(doc, services, windows, TraceViewKind::Waveform);
    area.addSubWindow(wave);
    wave->show();
    QApplication::processEvents();
    wave->View()->ScrollTo(3000);
    const std::int32_t middle = wave->View()->MiddleSample();

    bool asked = false;
    windows.askNewTraceWindow = [&]() -> std::optional<bool> {
        asked = true;
        return false;
    };
    // Switch this window: its view becomes a listing centred on the old middle.
    windows.SwitchView(*wave);
    EXPECT_TRUE(asked);
    EXPECT_EQ(wave->Kind(), TraceViewKind::State);
    ASSERT_NE(wave->View()->Pane(), nullptr);
    const std::int32_t shown = wave->View()->FirstShownSample();
    EXPECT_LE(shown, middle);
    EXPECT_GE(wave->View()->Pane()->LastVisibleSample(), middle);
    EXPECT_EQ(wave->windowTitle(), "Trace -  (State)"); // the title follows the new kind

    // Open a new window: a waveform of the same document beside the listing.
    windows.askNewTraceWindow = [&]() -> std::optional<bool> {
        asked = true;
        return true;
    };
    windows.SwitchView(*wave);
    ASSERT_EQ(windows.Frames().size(), 1u);
    trace::ui::CChildFrame* opened = windows.Frames().front();
    EXPECT_EQ(opened->Kind(), TraceViewKind::Waveform);
    EXPECT_EQ(&opened->Document(), &doc);
    EXPECT_EQ(wave->Kind(), TraceViewKind::State);
    // Once the other kind is open, the switch brings it forward without asking.
    asked = false;
    area.setActiveSubWindow(wave);
    windows.SwitchView(*wave);
    EXPECT_FALSE(asked);
    EXPECT_EQ(area.activeSubWindow(), opened);
    // Cancelling the dialog changes nothing.
    windows.askNewTraceWindow = [] { return std::optional<bool>(); };
    windows.SwitchView(*opened);
    EXPECT_EQ(opened->Kind(), TraceViewKind::Waveform);
}

// Every bus kind's default Waveform list over its own simulated traffic draws at the default and the
// most compressed zoom, and so does its power zoom.
TEST(WaveformBusKinds, EveryKindDraws) {
    const struct {
        const char* name;
        analyzer::BoardCapabilities board;
    } boards[] = {
        {"PCI", analyzer::BoardCapabilities(analyzer::kOsprey, false, analyzer::kPci, 0)},
        {"VME", analyzer::BoardCapabilities(analyzer::kHarrier, false, analyzer::kVme, 0)},
        {"VSB", analyzer::BoardCapabilities(analyzer::kHarrier, false, analyzer::kVsb, 0)},
        {"Kestrel", analyzer::BoardCapabilities(analyzer::kKestrel, false, analyzer::kPc104, 0)},
        {"Kite", analyzer::BoardCapabilities(analyzer::kKite, false, analyzer::kPci, 0)},
        {"Shrike", analyzer::BoardCapabilities(analyzer::kShrike, false, analyzer::kPci, 0)},
    };
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    for (const auto& b : boards) {
        SCOPED_TRACE(b.name);
        signals::SignalCatalogs catalogs;
        catalogs.BuildCatalogs(b.board);
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = b.board;
        context.messages = &messages;
        trace::CVantorDoc doc(context, false);
        sim::TrafficOptions traffic;
        traffic.kind = signals::BusKindOf(b.board);
        testsupport::FillPowerZoomWithTraffic(doc, traffic, 3750u << 2);
        testsupport::FillDocumentWithTraffic(doc, traffic, 2000, 1999, 30u << 2);

        const trace::ui::TraceWindowServices services{link, profile, messages, waiter, clock, catalogs};
        for (TraceViewKind kind : {TraceViewKind::Waveform, TraceViewKind::PowerZoom}) {
            CTraceView view(doc, nullptr, services, kind);
            view.resize(1000, 600);
            view.FirstUpdate();
            display::ui::WaveformPane* pane = view.Waveform();
            pane->resize(980, 580);
            for (int zoom : {20, -7}) {
                view.ApplyZoom(zoom);
                view.CenterOn(view.Source().Marker(0));
                QImage image(980, 580, QImage::Format_RGB32);
                pane->Render(image);
                EXPECT_TRUE(pane->TracesDrawn()) << "zoom " << zoom;
            }
            view.Run(CTraceView::Command::ZoomFit);
            QImage image(980, 580, QImage::Format_RGB32);
            pane->Render(image);
            EXPECT_TRUE(pane->TracesDrawn()) << "at fit";
            EXPECT_EQ(pane->LastVisibleSample(), view.Source().SampleCount() - 1);
        }
        EXPECT_TRUE(messages.Messages().empty());
    }
}

} // namespace
} // namespace traceui
