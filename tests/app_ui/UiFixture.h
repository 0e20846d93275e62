#pragma once

#include "app/ui/CMainFrame.h"
#include "link/AnalyzerLink.h"
#include "platform/DocTemplate.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/QtUiDispatcher.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/CommandActions.h"
#include "shell/ui/Shell.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

QStringList& OpenedHelpPages();

// A document of the main frame's tests, and a window on it.
class PlainDoc : public platform::DocumentOf<int, int> {};
class PlainFrame : public platform::ui::DocumentFrame {
public:
    using DocumentFrame::DocumentFrame;
};

// A main frame over a link to the simulated board. Link timeouts count on the real clock; the waits of
// the connect sequence pass at once on a fake one.
class UiFixture : public ::testing::Test {
protected:
    ~UiFixture() override {
        frame.reset();
        if (link)
            link->Close();
    }

    void MakeLink(const sim::SimBoardConfig& board, const std::string& port = "SIM") {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
        ports = std::make_unique<sim::SimPortFactory>(board);
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
    }

    // A window for every document type but the trace, so that only the rules decide their New items.
    void RegisterTypes() {
        for (int i = 1; i < shell::kDocumentTypeCount; ++i) {
            platform::ui::DocumentKind<PlainDoc> kind;
            kind.create = [this, i](int) {
                created.push_back(i);
                return std::make_unique<PlainDoc>();
            };
            kind.frame = [](PlainDoc& doc, int) { return new PlainFrame(doc); };
            frame->Documents().RegisterType(i, std::move(kind));
        }
    }

    void MakeFrame(const sim::SimBoardConfig& board, const std::string& port = "SIM",
                   bool withWindows = true) {
        MakeLink(board, port);
        shell::RegisterDocumentTypes(templates);
        app::ui::MainFrameServices services{*link,
                                            profile,
                                            messages,
                                            waiter,
                                            ui,
                                            templates,
                                            platform::DataFolders("/nowhere", {}, {}),
                                            [this] { ++catalogBuilds; }};
        frame = std::make_unique<app::ui::CMainFrame>(services);
        if (withWindows)
            RegisterTypes();
    }

    // A stand-in for the trace windows: State and Waveform each make one live view, and are offered
    // while it does not exist.
    void InstallTraceType() {
        platform::ui::DocumentKind<PlainDoc> kind;
        kind.create = [](int) { return std::make_unique<PlainDoc>(); };
        kind.frame = [](PlainDoc& doc, int) { return new PlainFrame(doc); };
        kind.newWindow = [this](int variant) -> platform::ui::DocumentFrame* {
            liveViews[variant] = true;
            return nullptr;
        };
        kind.canNew = [this](int variant) { return !liveViews[variant]; };
        frame->Documents().RegisterType(shell::kTraceDoc, std::move(kind));
        frame->UpdateCommandStates();
    }

    bool Enabled(shell::CommandId id) {
        QAction* a = frame->Action(id);
        EXPECT_NE(a, nullptr) << static_cast<int>(id);
        return a && a->isEnabled();
    }

    // Runs the event loop until `done` or a generous limit.
    static bool Pump(const std::function<bool()>& done, int limitMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limitMs)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper waiter{fakeClock};
    platform::QtUiDispatcher ui;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    platform::DocTemplateRegistry templates;
    std::unique_ptr<app::ui::CMainFrame> frame;
    std::vector<int> created;
    int catalogBuilds = 0;
    bool liveViews[2] = {false, false}; // by variant: 0 waveform, 1 state
};
