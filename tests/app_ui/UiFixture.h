#pragma once

#include "app/ui/CMainFrame.h"
#include "link/AnalyzerLink.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/QtUiDispatcher.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

QStringList& OpenedHelpPages();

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

    // Every document type gets a window, so that only the rules decide the New items.
    void RegisterTypes(bool withWindows) {
        for (int i = 0; i < 9; ++i) {
            platform::DocTemplate t;
            t.documentName = "type" + std::to_string(i);
            if (withWindows)
                t.create = [this, i](const std::string&, int) {
                    created.push_back(i);
                    return new QMdiSubWindow;
                };
            templates.Register(t);
        }
    }

    void MakeFrame(const sim::SimBoardConfig& board, const std::string& port = "SIM",
                   bool withWindows = true) {
        MakeLink(board, port);
        RegisterTypes(withWindows);
        app::ui::MainFrameServices services{*link,
                                            profile,
                                            messages,
                                            waiter,
                                            ui,
                                            templates,
                                            platform::DataFolders("/nowhere", {}, {}),
                                            [this] { ++catalogBuilds; }};
        frame = std::make_unique<app::ui::CMainFrame>(services);
    }

    void InstallTraceHooks() {
        app::ui::TraceWindowHooks hooks;
        hooks.liveViewExists = [this](int kind) { return liveViews[kind]; };
        hooks.liveDocumentExists = [this] { return liveViews[0] || liveViews[1]; };
        hooks.createLiveDocument = [this](int kind) { liveViews[kind] = true; };
        hooks.addViewToLiveDocument = [this](int kind) { liveViews[kind] = true; };
        hooks.bringLiveViewToFront = [this](int kind) { broughtToFront.push_back(kind); };
        frame->SetTraceHooks(hooks);
    }

    bool Enabled(const char* action) {
        QAction* a = frame->Action(action);
        EXPECT_NE(a, nullptr) << action;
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
    bool liveViews[2] = {false, false};
    std::vector<int> broughtToFront;
};
