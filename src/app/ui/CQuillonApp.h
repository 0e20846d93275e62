#pragma once

#include "app/CommandLine.h"
#include "link/AnalyzerLink.h"
#include "platform/DataFolders.h"
#include "platform/DocTemplate.h"
#include "platform/RealClock.h"
#include "platform/ui/QtMessageSink.h"
#include "platform/ui/QtProfile.h"
#include "platform/ui/QtUiDispatcher.h"
#include "platform/ui/QtWaitHelper.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimPortFactory.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace analyzer {
class PortFactory;
}
namespace trace::ui {
class TraceWindows;
}
namespace config::ui {
class ConfigWindows;
}
namespace performance::ui {
class PerformanceWindows;
}
namespace stimulus::ui {
class StimulusWindows;
}
namespace exerciser::ui {
class ExerciserWindows;
}
namespace checks::ui {
class ChecksWindows;
}

namespace app::ui {

class CMainFrame;

// The program: settings, the analyzer link with its ports (the system's and the simulated board),
// the document types and the main frame, brought up in the start-up order.
class CQuillonApp {
public:
    CQuillonApp(const CommandLine& commandLine, std::string workingDirectory);
    ~CQuillonApp();

    // Registers the document types, creates and shows the main frame and connects to the board.
    bool Start();
    CMainFrame* Frame() const { return frame.get(); }
    analyzer::AnalyzerLink& Link() { return link; }
    platform::QtProfile& Profile() { return profile; }
    // The bus-signal and decoded-signal catalogs of the current board and bus configuration.
    signals::SignalCatalogs& Catalogs() { return catalogs; }
    // The trace documents and their windows.
    trace::ui::TraceWindows* TraceWindows() const { return traceWindows.get(); }
    // The configuration and compliance documents and their windows.
    config::ui::ConfigWindows* ConfigWindows() const { return configWindows.get(); }
    // The performance documents and their windows.
    performance::ui::PerformanceWindows* PerformanceWindows() const { return performanceWindows.get(); }
    // The stimulus documents and their windows.
    stimulus::ui::StimulusWindows* StimulusWindows() const { return stimulusWindows.get(); }

    // Milliseconds from `origin` to the first paint of the main window and to the end of the connect
    // sequence; -1 until they happen.
    void SetTimingOrigin(std::chrono::steady_clock::time_point origin) { this->origin = origin; }
    double FirstPaintMs() const { return firstPaintMs; }
    double ConnectedMs() const { return connectedMs; }
    // ... and to the windows of the files named at start painted; -1 without files.
    double OpenedMs() const { return openedMs; }
    // Runs `work` once the connect sequence begun by Start has ended (at once if it has).
    void WhenConnected(std::function<void()> work);

private:
    void RebuildCatalogs();
    void OpenAtStart(const std::string& path);
    double Since() const;

    platform::DataFolders folders;
    platform::QtProfile profile;
    platform::QtMessageSink messages;
    platform::RealClock clock;
    platform::QtWaitHelper waiter{clock};
    platform::QtUiDispatcher ui;
    std::unique_ptr<analyzer::PortFactory> systemPorts;
    sim::SimPortFactory ports;
    analyzer::AnalyzerLink link;
    platform::DocTemplateRegistry templates;
    signals::SignalCatalogs catalogs;
    std::unique_ptr<trace::ui::TraceWindows> traceWindows;
    std::unique_ptr<config::ui::ConfigWindows> configWindows;
    std::unique_ptr<performance::ui::PerformanceWindows> performanceWindows;
    std::unique_ptr<stimulus::ui::StimulusWindows> stimulusWindows;
    std::unique_ptr<exerciser::ui::ExerciserWindows> exerciserWindows;
    std::unique_ptr<checks::ui::ChecksWindows> checksWindows;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QObject> paintWatch;
    std::unique_ptr<QObject> dialogTitleRoom;
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    double firstPaintMs = -1;
    double connectedMs = -1;
    double openedMs = -1;
    std::function<void()> whenConnected;
    // The files named on the command line, opened once the program has started.
    std::vector<std::string> startFiles;
};

} // namespace app::ui
