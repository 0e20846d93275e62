#pragma once

#include "display/ui/StateListPane.h"
#include "link/AnalyzerLink.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/DocTemplate.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/Shell.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"
#include "support/TrafficDocument.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/CTraceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace traceui {

inline const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, analyzer::kPci, 0);

// Runs the event loop until `done` or a generous limit.
inline bool Pump(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A main window with the shell of the nine document types, for trace windows without the main frame.
class ShellWindow {
public:
    ShellWindow(platform::Profile& profile, platform::MessageSink& messages) {
        shell::RegisterDocumentTypes(templates);
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        commandShell = std::make_unique<shell::ui::Shell>(
            window, *area, shell::ui::ShellServices{templates, profile, messages, "", [](shell::CommandId) {
                                                        return true;
                                                    }});
    }
    shell::ui::Shell& Shell() { return *commandShell; }
    platform::ui::WindowManager& Windows() { return commandShell->Windows(); }

    platform::DocTemplateRegistry templates;
    QMainWindow window;
    QMdiArea* area = nullptr;
    std::unique_ptr<shell::ui::Shell> commandShell;
};

// What a trace window asked of the windows around it.
class RecordingHost : public trace::ui::TraceFrameHost {
public:
    void NewRealTimeFrom(const trace::CVantorDoc&, trace::TraceViewKind kind) override {
        newRealTime.push_back(kind);
    }
    void SwitchView(trace::ui::CChildFrame&) override { ++switches; }
    void OpenPowerZoom(trace::ui::CChildFrame&) override { ++powerZooms; }
    void ShowPrompt(const std::string& text) override { prompts.push_back(text); }
    void TryOnSavedTrace(trace::ui::CChildFrame&, const trace::TraceSetup&) override { ++tries; }
    int tries = 0;
    std::vector<trace::TraceViewKind> newRealTime;
    int switches = 0;
    int powerZooms = 0;
    std::vector<std::string> prompts;
};

// Documents of simulated PCI traffic read as from a file, and trace windows on them.
class TraceUiTest : public ::testing::Test {
protected:
    TraceUiTest() { catalogs.BuildCatalogs(kPci32); }
    ~TraceUiTest() override {
        frames.clear();
        docs.clear();
    }

    trace::TraceDocContext Context() {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kPci32;
        context.messages = &messages;
        return context;
    }

    // A file document of before + after + 1 samples of simulated PCI traffic, 30 ns apart.
    trace::CVantorDoc& MakeDoc(int before, int after) {
        docs.push_back(std::make_unique<trace::CVantorDoc>(Context(), false));
        trace::CVantorDoc& doc = *docs.back();
        testsupport::FillDocumentWithTraffic(doc, {}, before, after, 30u << 2); // 30 ns apart
        return doc;
    }

    // A trace window on `doc`, shown with a listing of `rows` whole rows.
    trace::ui::CChildFrame& MakeFrame(trace::CVantorDoc& doc, int rows = 40) {
        frames.push_back(std::make_unique<trace::ui::CChildFrame>(doc, services, host));
        trace::ui::CChildFrame& frame = *frames.back();
        frame.setAttribute(Qt::WA_DeleteOnClose, false);
        frame.show();
        SizeRows(frame, rows);
        QApplication::processEvents();
        return frame;
    }

    // A window of `kind` on `doc` whose view is `width` x `height`.
    trace::ui::CChildFrame& MakeWindow(trace::CVantorDoc& doc, trace::TraceViewKind kind, int width = 900,
                                       int height = 500) {
        frames.push_back(std::make_unique<trace::ui::CChildFrame>(doc, services, host, kind));
        trace::ui::CChildFrame& frame = *frames.back();
        frame.setAttribute(Qt::WA_DeleteOnClose, false);
        frame.show();
        trace::ui::CTraceView* view = frame.View();
        for (int i = 0; i < 3 && (view->width() != width || view->height() != height); ++i) {
            frame.resize(frame.width() + width - view->width(), frame.height() + height - view->height());
            QApplication::processEvents();
        }
        QApplication::processEvents();
        return frame;
    }

    // Gives a file document a power zoom capture of simulated traffic, 3.75 ns apart.
    static void AddPowerZoom(trace::CVantorDoc& doc) {
        testsupport::FillPowerZoomWithTraffic(doc, {}, 3750u << 2); // in picoseconds
    }

    // Sizes the view so that its listing holds exactly `rows` whole rows.
    static void SizeRows(trace::ui::CChildFrame& frame, int rows) {
        trace::ui::CTraceView* view = frame.View();
        const int paneHeight = 19 + rows * 15;
        const int barHeight = view->HorizontalBar()->sizeHint().height();
        for (int i = 0; i < 3 && view->height() != paneHeight + barHeight; ++i) {
            const int extra = frame.height() - view->height();
            frame.resize(frame.width(), paneHeight + barHeight + extra);
            QApplication::processEvents();
        }
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    signals::SignalCatalogs catalogs;
    // A link that is never opened: the documents here are read from files.
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    trace::ui::TraceWindowServices services{link, profile, messages, waiter, clock, catalogs};
    RecordingHost host;
    std::vector<std::unique_ptr<trace::CVantorDoc>> docs;
    std::vector<std::unique_ptr<trace::ui::CChildFrame>> frames;
};

} // namespace traceui
