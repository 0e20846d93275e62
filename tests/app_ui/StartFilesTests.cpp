// Files named on the command line open while the board is still being asked, before the catalogs
// that the board's answer builds.

#include "app/CommandLine.h"
#include "app/ui/CQuillonApp.h"
#include "trace/CVantorDoc.h"
#include "trace/ui/CChildFrame.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

TEST(StartFilesTest, AStateTraceOpenedAtStartShowsTheDefaultWaveformSignals) {
    // Trigger2 holds only a state list: its waveform list is built from the bus's catalogs.
    app::CommandLine line = app::CommandLine::Parse(
        {"-startfilestest", "--port", "<None>", std::string(QUILLON_DATA_DIR) + "/Trigger2.tra"});
    ASSERT_TRUE(line.error.empty()) << line.error;
    app::ui::CQuillonApp app(line, QUILLON_DATA_DIR);
    ASSERT_TRUE(app.Start());

    trace::ui::CChildFrame* frame = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* f = qobject_cast<trace::ui::CChildFrame*>(widget))
            frame = f;
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->Document().WaveformList().Size(), 0u);
    EXPECT_GT(frame->Document().StateList().Size(), 0u);
}

} // namespace
