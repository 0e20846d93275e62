// The trace view and its state listing: the sample axis, keys and wheel, views of one document kept
// together, markers by click, the DELTA marks and the column limits.

#include "TraceUiFixture.h"

#include "signals/CatalogTypes.h"
#include "signals/ValueText.h"
#include "trace/ListingValue.h"
#include "trace/StateListing.h"

#include "display/SignalMenuModel.h"
#include "display/ui/CChangeSignalDialog.h"
#include "display/ui/CCommandDialog.h"
#include "display/ui/PaneStyle.h"
#include "display/ui/PatternPane.h"
#include "display/ui/SignalMenu.h"
#include "display/ui/WaveformPane.h"
#include "signals/SignalListEditing.h"
#include "trace/ui/CGoToSampleDialog.h"
#include "trace/ui/CPatternDialog.h"

#include "support/TempFolder.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <fstream>

namespace traceui {
namespace {

using trace::ui::CTraceView;
using Command = trace::ui::CTraceView::Command;

TEST_F(TraceUiTest, SampleAxisOfHundredThousandLines) {
    trace::CVantorDoc& doc = MakeDoc(50000, 49999);
    ASSERT_EQ(doc.LineCount(), 100000);
    auto& frame = MakeFrame(doc, 40);
    CTraceView* view = frame.View();
    ASSERT_EQ(view->VisibleCount(), 40);
    QScrollBar* bar = view->VerticalBar();
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_TRUE(bar->isEnabled());
    // The first view of a saved trace shows its trigger.
    EXPECT_LE(view->FirstShownSample(), 50000);
    EXPECT_GT(view->FirstShownSample() + 40, 50000);

    bar->setSliderDown(true);
    bar->setSliderPosition(5000);
    bar->setSliderDown(false);
    EXPECT_EQ(view->Pane()->TopLine(), 50000);
    EXPECT_EQ(bar->value(), 5000);
    EXPECT_EQ(frame.PositionBar()->FirstShown(), 50000);
    EXPECT_EQ(frame.PositionBar()->LastShown(), 50039);

    // A trough click moves a page of rows, an arrow a line, and the bar shows where the listing is.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->Pane()->TopLine(), 50040);
    EXPECT_EQ(bar->value(), 5004);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->Pane()->TopLine(), 50039);
    EXPECT_EQ(bar->value(), 5003);
}

TEST_F(TraceUiTest, KeysAndWheelMoveTheListing) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeFrame(doc, 20);
    CTraceView* view = frame.View();
    view->ScrollTo(100);
    auto top = [&] { return view->Pane()->TopLine(); };
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(top(), 101);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(top(), 100);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(top(), 120);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(top(), 100);
    // Left and Right belong to the waveform.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(top(), 100);

    // A wheel turn of several notches in one message moves a single line; no turn does nothing.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    wheel(-360);
    EXPECT_EQ(top(), 101);
    wheel(120);
    EXPECT_EQ(top(), 100);
    wheel(0);
    EXPECT_EQ(top(), 100);
    EXPECT_EQ(view->VerticalBar()->value(), 100 * 10000 / 1000);
}

TEST_F(TraceUiTest, ViewsOfOneDocumentMoveTogether) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    trace::CVantorDoc& other = MakeDoc(500, 499);
    auto& a = MakeFrame(doc, 20);
    auto& b = MakeFrame(doc, 20);
    auto& c = MakeFrame(other, 20);
    const std::int32_t otherStart = c.View()->FirstShownSample();
    a.View()->ScrollTo(10);
    a.View()->SyncViews();
    QTest::keyClick(a.View(), Qt::Key_PageDown);
    EXPECT_EQ(a.View()->FirstShownSample(), 30);
    EXPECT_EQ(b.View()->FirstShownSample(), 30);
    EXPECT_EQ(b.PositionBar()->FirstShown(), 30);
    EXPECT_EQ(c.View()->FirstShownSample(), otherStart);
    // Moving across the columns stays in one view.
    a.View()->Pane()->SetHorizontalOffset(40);
    EXPECT_EQ(b.View()->Pane()->HorizontalOffset(), 0);

    // Go to centres every view of the document.
    doc.GoToSample(700, false);
    EXPECT_EQ(a.View()->FirstShownSample(), 690);
    EXPECT_EQ(b.View()->FirstShownSample(), 690);
}

TEST_F(TraceUiTest, MarkerClicksToggleAndOtherViewsFollow) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& a = MakeFrame(doc, 20);
    auto& b = MakeFrame(doc, 20);
    a.View()->ScrollTo(100);
    b.View()->ScrollTo(600);
    display::ui::StateListPane* pane = a.View()->Pane();
    const QPoint row3(pane->SampleColumnWidth() + 20, 19 + 3 * 15 + 7);
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, row3);
    EXPECT_EQ(doc.Marker(1), 103);
    EXPECT_EQ(a.PositionBar()->Marker(1), 103);
    // The other view did not show the marker: it is centred on it. This one only redrew.
    EXPECT_EQ(a.View()->FirstShownSample(), 100);
    EXPECT_EQ(b.View()->FirstShownSample(), 103 - 10);
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, row3);
    EXPECT_EQ(doc.Marker(1), -1);
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier,
                      QPoint(pane->SampleColumnWidth() + 20, 19 + 5 * 15 + 1));
    EXPECT_EQ(doc.Marker(2), 105);
    // A click in the header sets no marker.
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(doc.Marker(1), -1);
}

// Edit > Copy puts the selected rows, or the rows on screen, on the clipboard as the command line's
// listing of the same samples: the title line, then one tab-separated line per row.
TEST_F(TraceUiTest, CopyTakesTheSelectedRowsOrTheVisibleOnes) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeFrame(doc, 20);
    CTraceView* view = frame.View();
    display::ui::StateListPane* pane = view->Pane();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto listing = [&](std::int32_t from, std::int32_t to) {
        return QString::fromStdString(trace::StateListing::Text(doc, from, to));
    };
    const auto rowY = [](int row) { return 19 + row * 15 + 7; };
    const int x = pane->SampleColumnWidth() + 20;
    view->ScrollTo(100);
    ASSERT_TRUE(view->CanRun(Command::Copy));

    // Nothing selected: the twenty rows on screen, samples 100..119 (numbers -400..-381).
    view->Run(Command::Copy);
    EXPECT_EQ(clipboard->text(), listing(-400, -381));
    const QStringList lines = clipboard->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[0].startsWith("SAMPLE\tCOMMAND\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("-400\t")) << lines[1].toStdString();

    // A drag from row 3 to row 6 selects samples 103..106; the press still sets marker 1.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, rowY(3)));
    QTest::mouseMove(pane, QPoint(x, rowY(6)));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, rowY(6)));
    EXPECT_EQ(doc.Marker(1), 103);
    view->Run(Command::Copy);
    EXPECT_EQ(clipboard->text(), listing(-397, -394));
    EXPECT_EQ(clipboard->text().count('\n'), 5);
    // Shift+click extends from the row last pressed, leaving marker 1 where it is.
    QTest::mouseClick(pane, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, rowY(1)));
    EXPECT_EQ(doc.Marker(1), 103);
    view->Run(Command::Copy);
    EXPECT_EQ(clipboard->text(), listing(-399, -397));
    // A plain click selects nothing: the rows on screen again.
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, rowY(8)));
    view->Run(Command::Copy);
    EXPECT_EQ(clipboard->text(), listing(-400, -381));

    // Under a filter the hidden samples stay out, as in the command line's listing; a filter clears the
    // selection, whose lines no longer mean the same samples.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, rowY(2)));
    QTest::mouseMove(pane, QPoint(x, rowY(4)));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(x, rowY(4)));
    for (auto& signal : doc.FilterPattern())
        if (signal->name == "FRAME") {
            signal->SetDataBit(0, false);
            signal->SetMaskBit(0, true);
        }
    doc.ApplyFilter(0);
    ASSERT_TRUE(doc.IsFiltered());
    view->ScrollTo(0);
    view->Run(Command::Copy);
    const std::int32_t first = doc.SampleOfLine(0) + doc.FirstSampleNumber();
    const std::int32_t last = doc.SampleOfLine(19) + doc.FirstSampleNumber();
    EXPECT_EQ(clipboard->text(), listing(first, last));
    EXPECT_EQ(clipboard->text().count('\n'), 21);

    // The waveform copies the samples it shows; a power zoom view has no listing to copy.
    auto& wave = MakeWindow(doc, trace::TraceViewKind::Waveform);
    EXPECT_TRUE(wave.View()->CanRun(Command::Copy));
    wave.View()->Run(Command::Copy);
    const std::int32_t waveFirst = wave.View()->FirstShownSample() + doc.FirstSampleNumber();
    const std::int32_t waveLast = wave.View()->Waveform()->LastVisibleSample() + doc.FirstSampleNumber();
    EXPECT_EQ(clipboard->text(), listing(waveFirst, waveLast));
    AddPowerZoom(doc);
    auto& zoom = MakeWindow(doc, trace::TraceViewKind::PowerZoom);
    EXPECT_FALSE(zoom.View()->CanRun(Command::Copy));
}

TEST_F(TraceUiTest, TimeFieldsFollowTheMarkers) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeFrame(doc, 20);
    EXPECT_TRUE(frame.TimeField(0)->text().isEmpty());
    doc.SetMarker(1, 510);
    doc.SetMarker(2, 520);
    EXPECT_EQ(frame.TimeField(0)->text().toStdString(), doc.ElapsedText(510, 520, doc.StateList(), false));
    EXPECT_FALSE(frame.TimeField(0)->text().isEmpty());
    EXPECT_FALSE(frame.TimeField(1)->text().isEmpty());
    EXPECT_EQ(frame.BeforeCounter()->text(), "0000500");
    EXPECT_EQ(frame.AfterCounter()->text(), "0000499");
    EXPECT_EQ(frame.StateLabel()->text(), "SAVED");
}

// Every cell fits its column, the sign of a time before the trigger included, and the marker fields
// read as the ACCUM cells of the marker rows: negative before the trigger.
TEST_F(TraceUiTest, TimeColumnsAndMarkerFieldsKeepTheirSign) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeFrame(doc, 20);
    display::ui::StateListPane* pane = frame.View()->Pane();
    const trace::ListingContext context = doc.MakeListingContext(doc.StateList(), false);
    const int cw = pane->CharWidth();
    const signals::SignalDef* accum = nullptr;
    for (std::int32_t top : {0, 490, doc.SampleCount() - 20}) {
        frame.View()->ScrollTo(top);
        for (std::int32_t sample = pane->TopSample(); sample <= pane->LastVisibleSample(); ++sample) {
            const int number = static_cast<int>(QString::number(sample + doc.FirstSampleNumber()).size());
            EXPECT_LE(number * cw, pane->SampleColumnWidth()) << sample;
            for (const signals::SignalDef* column : pane->Columns()) {
                if (trace::ListingColumnTitle(*column) == "ACCUM")
                    accum = column;
                const std::string text = trace::ListingValueText(context, *column, sample);
                // The text is centred in the cell inset by two pixels on either side.
                EXPECT_LE(static_cast<int>(text.size()) * cw, column->EffectiveWidth() - 5)
                    << trace::ListingColumnTitle(*column) << " " << text;
            }
        }
    }
    ASSERT_NE(accum, nullptr);
    EXPECT_EQ(trace::ListingValueText(context, *accum, 0), "-15.00us");

    doc.SetMarker(1, 100);
    doc.SetMarker(2, 600);
    EXPECT_EQ(frame.TimeField(1)->text().toStdString(), trace::ListingValueText(context, *accum, 100));
    EXPECT_EQ(frame.TimeField(1)->text(), "-12.00us");
    EXPECT_EQ(frame.TimeField(2)->text(), "3.000us");
    EXPECT_EQ(frame.TimeField(0)->text(), "15.00us");
    doc.SetMarker(2, 50);
    EXPECT_EQ(frame.TimeField(0)->text(), "-1.500us");
}

// The DELTA column's pixels: the T on the trigger row, the square and triangle on the marker rows
// and the line between them.
TEST_F(TraceUiTest, DeltaMarksAreDrawn) {
    trace::CVantorDoc& doc = MakeDoc(500, 499);
    auto& frame = MakeFrame(doc, 20);
    display::ui::StateListPane* pane = frame.View()->Pane();
    signals::SignalDef* delta = nullptr;
    int left = pane->SampleColumnWidth() + 1;
    for (signals::SignalDef* c : pane->Columns()) {
        if (c->Decoded() && c->Decoded()->decodeKind == signals::DecodeKind::Delta) {
            delta = c;
            break;
        }
        left += c->EffectiveWidth();
    }
    ASSERT_NE(delta, nullptr) << "the default State list has a DELTA column";
    pane->SetHorizontalOffset(0);
    if (left + delta->EffectiveWidth() > pane->width()) {
        pane->SetHorizontalOffset(left - pane->SampleColumnWidth() - 1);
        left = pane->SampleColumnWidth() + 1;
    }
    frame.View()->ScrollTo(490); // trigger on row 10
    doc.SetMarker(1, 493);
    doc.SetMarker(2, 499);
    frame.View()->ScrollTo(490);
    QImage image(pane->size(), QImage::Format_RGB32);
    pane->Render(image);
    const int cx = left + delta->EffectiveWidth() / 2;
    auto black = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    auto rowCentre = [](int row) { return 19 + row * 15 + 7; };
    // Trigger row (row 10): the stem of the T at the centre, white on the trigger's red.
    EXPECT_EQ(image.pixelColor(cx, rowCentre(10)), QColor(Qt::white));
    // The sample numbers of the marked rows read on their grounds: white on marker 2's blue (row 9)
    // and the trigger's red, black on marker 1's green (row 3).
    // (The text is antialiased: light and dark pixels are told by their lightness.)
    auto inkIn = [&](int row, bool light) {
        for (int y = rowCentre(row) - 5; y <= rowCentre(row) + 5; ++y)
            for (int x = 1; x < pane->SampleColumnWidth() - 1; ++x) {
                const int l = image.pixelColor(x, y).lightness();
                if (light ? l >= 220 : l <= 40)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(inkIn(9, true));
    EXPECT_FALSE(inkIn(9, false));
    EXPECT_TRUE(inkIn(10, true));
    EXPECT_FALSE(inkIn(10, false));
    EXPECT_TRUE(inkIn(3, false));
    // Marker 1 (row 3): the filled square.
    EXPECT_TRUE(black(cx, rowCentre(3)));
    EXPECT_TRUE(black(cx - 2, rowCentre(3) - 2));
    // Rows between the markers (4, 5, 7, 8): the line; row 6 is the middle and carries the time.
    EXPECT_TRUE(black(cx, rowCentre(4)));
    EXPECT_TRUE(black(cx, rowCentre(8)));
    // Outside the markers no line.
    EXPECT_FALSE(black(cx, rowCentre(1)));
    EXPECT_FALSE(black(cx, rowCentre(15)));
    // Marker 1 cleared: no connecting line any more.
    doc.SetMarker(1, -1);
    pane->Render(image);
    EXPECT_FALSE(black(cx, rowCentre(4)));
}

TEST_F(TraceUiTest, ColumnLimitsAndMoves) {
    trace::CVantorDoc& doc = MakeDoc(100, 99);
    auto& frame = MakeFrame(doc, 20);
    display::ui::StateListPane* pane = frame.View()->Pane();
    std::vector<signals::SignalDef*> columns = pane->Columns();
    ASSERT_GE(columns.size(), 2u);
    const int left = pane->SampleColumnWidth() + 1;
    const int right = left + columns[0]->EffectiveWidth();
    // Drag the first column's right edge far to the left: three characters remain.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(right, 5));
    QTest::mouseMove(pane, QPoint(left + 2, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(left + 2, 5), pane->mapToGlobal(QPointF(left + 2, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(left + 2, 5));
    EXPECT_EQ(columns[0]->width, 3 * pane->CharWidth());

    // A column dragged onto itself stays where it is; onto another it moves there.
    const std::vector<signals::SignalDef*> before = pane->Columns();
    const int mid0 = left + columns[0]->EffectiveWidth() / 2;
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(mid0, 5));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(mid0 + 1, 5));
    EXPECT_EQ(pane->Columns(), before);
    EXPECT_TRUE(before[0]->selected);
    const int mid1 = left + before[0]->EffectiveWidth() + before[1]->EffectiveWidth() / 2;
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(mid0, 5));
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(mid1, 5));
    EXPECT_EQ(pane->Columns()[0], before[1]);
    EXPECT_EQ(pane->Columns()[1], before[0]);
}

// The pane's columns are the State list's shown signals, sized to hold their titles and values.
TEST_F(TraceUiTest, ColumnsAreAutoSizedOnAttach) {
    trace::CVantorDoc& doc = MakeDoc(100, 99);
    auto& frame = MakeFrame(doc, 20);
    display::ui::StateListPane* pane = frame.View()->Pane();
    EXPECT_EQ(pane->SampleColumnWidth(), 8 * pane->CharWidth());
    int shown = 0;
    for (const auto& s : doc.StateList())
        shown += s->EffectiveWidth() > 0 ? 1 : 0;
    ASSERT_EQ(static_cast<int>(pane->Columns().size()), shown);
    for (signals::SignalDef* c : pane->Columns()) {
        SCOPED_TRACE(trace::ListingColumnTitle(*c));
        EXPECT_GE(c->width, 3 * pane->CharWidth());
        // The title fits in the header font it is drawn in ("ADDRESS32" was cut to "ADDRESS3").
        EXPECT_LE(QFontMetrics(display::ui::ArialFont(12, true))
                      .horizontalAdvance(QString::fromStdString(trace::ListingColumnTitle(*c))),
                  c->width - 4);
        // Room for the longest value plus a character on either side.
        if (c->Decoded() != nullptr) {
            EXPECT_GE(c->width, (c->Decoded()->valueWidth + 2) * pane->CharWidth());
        } else if (c->IsStart()) {
            EXPECT_GE(c->width, (signals::ValueChars(c->groupBitCount, c->radix) + 2) * pane->CharWidth());
        }
    }
    EXPECT_TRUE(frame.View()->HorizontalBar()->isEnabled() == pane->CanScrollHorizontally());
}

} // namespace
} // namespace traceui

namespace traceui {
namespace {

// Answers the next modal dialog with `answer`.
template <typename Dialog> void OnNextDialog(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST_F(TraceUiTest, SearchMenuCommandsAndTheirEnabling) {
    trace::CVantorDoc& doc = MakeDoc(100, 199);
    auto& frame = MakeFrame(doc, 20);
    CTraceView* view = frame.View();
    EXPECT_TRUE(view->CanRun(Command::Trigger));
    EXPECT_FALSE(view->CanRun(Command::Marker1));
    EXPECT_TRUE(view->CanRun(Command::FindNext));
    view->Run(Command::End);
    EXPECT_EQ(view->FirstShownSample(), 299 - 19);
    view->Run(Command::Trigger);
    EXPECT_EQ(view->FirstShownSample(), 90);
    doc.SetMarker(2, 250);
    EXPECT_TRUE(view->CanRun(Command::Marker2));
    view->Run(Command::Start);
    EXPECT_EQ(view->FirstShownSample(), 0);

    // Go to Sample # takes a sample number: 50 after the trigger is index 150.
    OnNextDialog<trace::ui::CGoToSampleDialog>([](trace::ui::CGoToSampleDialog& d) {
        d.Edit()->setText("50");
        d.accept();
    });
    view->Run(Command::SampleNumber);
    EXPECT_EQ(view->FirstShownSample(), 140);
}

TEST_F(TraceUiTest, PatternDialogsCancelAndReset) {
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    auto& frame = MakeFrame(doc, 20);
    // Cancel puts the search pattern back as it was.
    const signals::SignalList before = doc.SearchPattern();
    OnNextDialog<trace::ui::CPatternDialog>([](trace::ui::CPatternDialog& d) {
        for (signals::SignalDef* s : d.Pane()->Columns())
            if (!s->grouped && !s->Decoded()) {
                d.Pane()->EditCell(*s, 0); // X -> 0
                EXPECT_EQ(d.Pane()->CellText(*s, 0), "0");
                d.Pane()->EditCell(*s, 0);
                EXPECT_EQ(d.Pane()->CellText(*s, 0), "1");
                break;
            }
        d.reject();
    });
    frame.View()->Run(Command::FindPattern);
    ASSERT_EQ(doc.SearchPattern().Size(), before.Size());
    for (std::size_t i = 0; i < before.Size(); ++i)
        EXPECT_EQ(doc.SearchPattern()[i].HasMask() && doc.SearchPattern()[i].MaskBit(0),
                  before[i].HasMask() && before[i].MaskBit(0));

    // A filter on FRAME = 0 keeps fewer lines; Reset removes it again.
    OnNextDialog<trace::ui::CPatternDialog>([](trace::ui::CPatternDialog& d) {
        for (signals::SignalDef* s : d.Pane()->Columns())
            if (s->name == "FRAME")
                d.Pane()->EditCell(*s, 0);
        d.accept();
    });
    frame.View()->Run(Command::Filter);
    EXPECT_TRUE(doc.IsFiltered());
    EXPECT_LT(doc.LineCount(), doc.SampleCount());
    OnNextDialog<trace::ui::CPatternDialog>([](trace::ui::CPatternDialog& d) {
        d.Reset();
        d.accept();
    });
    frame.View()->Run(Command::Filter);
    EXPECT_EQ(doc.LineCount(), doc.SampleCount());

    // The filter dialog offers Cancel too, and Cancel leaves the trace unfiltered.
    OnNextDialog<trace::ui::CPatternDialog>([](trace::ui::CPatternDialog& d) {
        auto* box = d.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QDialogButtonBox::Ok), nullptr);
        ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
        for (signals::SignalDef* s : d.Pane()->Columns())
            if (s->name == "FRAME")
                d.Pane()->EditCell(*s, 0);
        box->button(QDialogButtonBox::Cancel)->click();
    });
    frame.View()->Run(Command::Filter);
    EXPECT_EQ(doc.LineCount(), doc.SampleCount());
}

// A single-bit pattern cell clicked three times is back to "X".
TEST_F(TraceUiTest, SingleBitPatternCellCycles) {
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    display::ui::PatternPane pane(doc.Setup().Events(), "EVENT", "E%1:", 8);
    signals::SignalDef* bit = nullptr;
    for (signals::SignalDef* s : pane.Columns())
        if (!s->grouped && !s->Decoded())
            bit = s;
    ASSERT_NE(bit, nullptr);
    std::vector<std::string> titles;
    for (signals::SignalDef* s : pane.Columns())
        titles.push_back(trace::ListingColumnTitle(*s));
    const QString start = pane.CellText(*bit, 3);
    EXPECT_EQ(start, "X");
    pane.EditCell(*bit, 3);
    pane.EditCell(*bit, 3);
    pane.EditCell(*bit, 3);
    EXPECT_EQ(pane.CellText(*bit, 3), "X");
    EXPECT_EQ(pane.CellText(*bit, 2), "X");
    // The edit repacks every group; the headers keep their names ("COMMAND", "=<>", ...).
    std::vector<std::string> after;
    for (signals::SignalDef* s : pane.Columns())
        after.push_back(trace::ListingColumnTitle(*s));
    EXPECT_EQ(after, titles);
    EXPECT_NE(std::find(after.begin(), after.end(), "COMMAND"), after.end());
}

} // namespace
} // namespace traceui

namespace traceui {
namespace {

TEST_F(TraceUiTest, SignalMenuChangeSignalAndDelete) {
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    auto& frame = MakeFrame(doc, 20);
    CTraceView* view = frame.View();
    display::ui::StateListPane* pane = view->Pane();
    signals::SignalDef* ad = nullptr;
    std::size_t place = 0;
    for (signals::SignalDef* c : pane->Columns()) {
        if (c->groupName == "AD[63:0]") {
            ad = c;
            break;
        }
        ++place;
    }
    ASSERT_NE(ad, nullptr);
    const signals::SignalDef* next = pane->Columns()[place + 1];

    // The menu's Collapse and Expand on the AD group alone.
    signals::SelectGroup(doc.StateList(), *ad, true);
    auto menu = view->MakeSignalMenu(ad);
    EXPECT_FALSE(menu->Item(display::kMenuCollapse)->isEnabled());
    EXPECT_TRUE(menu->Item(display::kMenuExpand)->isEnabled());
    EXPECT_TRUE(menu->Item(display::kMenuHex)->isChecked());
    menu.reset();

    OnNextDialog<display::ui::CChangeSignalDialog>([](display::ui::CChangeSignalDialog& d) {
        EXPECT_EQ(d.NameList()->currentText(), "AD");
        EXPECT_EQ(d.MsbField()->value(), 63);
        d.MsbField()->setValue(70);
        d.accept(); // refused: stays open
        EXPECT_EQ(d.result(), 0);
        d.MsbField()->setValue(31);
        d.accept();
    });
    EXPECT_TRUE(view->RunSignalCommand(ad, display::kMenuChangeSignal));
    EXPECT_TRUE(messages.Contains("MSB must be <= 63."));
    const std::vector<signals::SignalDef*> columns = pane->Columns();
    ASSERT_GT(columns.size(), place + 1);
    EXPECT_EQ(columns[place]->groupName, "AD[31:0]");
    EXPECT_EQ(columns[place + 1], next);
    // The new column is filled from the samples and sized for 8 digits.
    EXPECT_TRUE(columns[place]->HasGroupData());
    EXPECT_GE(columns[place]->width, 10 * pane->CharWidth());

    // Delete answered No deletes nothing.
    messages.SetAnswer(false);
    const std::size_t before = doc.StateList().Size();
    EXPECT_FALSE(view->RunSignalCommand(columns[place], display::kMenuDeleteSignal));
    EXPECT_EQ(doc.StateList().Size(), before);
    messages.SetAnswer(true);
    EXPECT_TRUE(view->RunSignalCommand(columns[place], display::kMenuDeleteSignal));
    EXPECT_EQ(doc.StateList().Size(), before - 32);
}

// OK in Change Signal makes the chosen colour the catalog default of the signal's entry and writes it to
// that catalog's colour file: a bus signal under its base name, a decoded signal under its entry's name.
// Cancel stores nothing.
TEST_F(TraceUiTest, ChangeSignalStoresTheColourAsTheCatalogDefault) {
    testsupport::TempFolder folder;
    catalogs.BuildCatalogs(kPci32, folder.Path().string());
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    CTraceView* view = MakeFrame(doc, 20).View();
    auto columnTitled = [&](const std::string& title) -> signals::SignalDef* {
        for (signals::SignalDef* c : view->Pane()->Columns())
            if (trace::ListingColumnTitle(*c) == title)
                return c;
        return nullptr;
    };
    auto fileHolds = [&](const char* file, const std::string& line) {
        std::ifstream in(folder / file);
        for (std::string text; std::getline(in, text);)
            if (text == line)
                return true;
        return false;
    };
    const struct {
        const char* title;
        std::uint32_t colour;
        const char* file;
        const char* line; // as the colour file writes it
        std::function<std::uint32_t()> catalogColour;
    } cases[] = {
        {"AD[63:0]", 0x123456, "BusSignalColors.dat", "AD 123456",
         [&] { return catalogs.FindBusSignal("AD")->colour; }},
        {"COMMAND", 0x00ABCD, "DecodedSignalColors.dat", "COMMAND abcd",
         [&] { return catalogs.FindDecodedSignal("COMMAND")->colour; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        signals::SignalDef* signal = columnTitled(c.title);
        ASSERT_NE(signal, nullptr);
        const std::uint32_t before = c.catalogColour();

        OnNextDialog<display::ui::CChangeSignalDialog>([](display::ui::CChangeSignalDialog& d) {
            d.SetColour(0x777777);
            d.reject();
        });
        view->RunSignalCommand(signal, display::kMenuChangeSignal);
        EXPECT_EQ(c.catalogColour(), before);
        EXPECT_NE(signal->color, 0x777777u);

        OnNextDialog<display::ui::CChangeSignalDialog>([&](display::ui::CChangeSignalDialog& d) {
            d.SetColour(c.colour);
            d.accept();
        });
        EXPECT_TRUE(view->RunSignalCommand(signal, display::kMenuChangeSignal));
        EXPECT_EQ(signal->color, c.colour);
        EXPECT_EQ(c.catalogColour(), c.colour);
        EXPECT_TRUE(fileHolds(c.file, c.line));
    }
}

} // namespace
} // namespace traceui

namespace traceui {
namespace {

// A command cell of the event grid: "Mem Rd" with DAC ticked becomes "DAC-Mem Rd".
TEST_F(TraceUiTest, CommandCellWithDac) {
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    display::ui::PatternPane pane(doc.Setup().Events(), "EVENT", "E%1:", 8);
    pane.resize(2000, 220);
    pane.show();
    QApplication::processEvents();
    int left = pane.LabelWidth() + 1;
    signals::SignalDef* command = nullptr;
    for (signals::SignalDef* s : pane.Columns()) {
        if (s->Decoded() && s->Decoded()->name == "COMMAND") {
            command = s;
            break;
        }
        left += s->EffectiveWidth();
    }
    ASSERT_NE(command, nullptr);
    int edits = 0;
    QObject::connect(&pane, &display::ui::PatternPane::Edited, [&] { ++edits; });
    OnNextDialog<display::ui::CCommandDialog>([](display::ui::CCommandDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Command");
        d.Commands()->setCurrentIndex(d.Commands()->findText("Mem Rd"));
        d.DacBox()->setChecked(true);
        d.accept();
    });
    const QPoint cell(left + command->EffectiveWidth() / 2, 19 + 2 * 21 + 10); // E3
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(pane.CellText(*command, 2), "DAC-Mem Rd");
    EXPECT_EQ(pane.CellText(*command, 1), "All");
    EXPECT_EQ(edits, 1);

    // Opening it again shows Mem Rd with DAC ticked; Cancel changes nothing.
    OnNextDialog<display::ui::CCommandDialog>([](display::ui::CCommandDialog& d) {
        EXPECT_EQ(d.Commands()->currentText(), "Mem Rd");
        EXPECT_TRUE(d.DacBox()->isChecked());
        d.reject();
    });
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(pane.CellText(*command, 2), "DAC-Mem Rd");
    EXPECT_EQ(edits, 1);
}

} // namespace
} // namespace traceui
