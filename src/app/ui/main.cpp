// quillon: the desktop program of the Quillon! bus analyzers.

#include "app/CommandLine.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CQuillonApp.h"
#include "app/ui/ToolIcons.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const auto origin = std::chrono::steady_clock::now();
    std::error_code ec;
    // Stored first: the file dialogs, the colour files and the demo captures are found there.
    const std::string workingDirectory = std::filesystem::current_path(ec).string();

    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::CommandLine commandLine = app::CommandLine::Parse(args);
    if (commandLine.help) {
        std::fputs(app::UsageText("quillon").c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("%s\n", app::kVersionLine);
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "quillon: %s\n%s", commandLine.error.c_str(), app::UsageText("quillon").c_str());
        return 2;
    }

    QApplication qt(argc, argv);
    QApplication::setOrganizationName(app::kCompanyKey);
    QApplication::setApplicationName(QString::fromStdString(app::ApplicationName(commandLine.instanceName)));
    QApplication::setApplicationDisplayName(app::kApplicationTitle);
    QApplication::setWindowIcon(app::ui::ProgramIcon());
    QApplication::setDesktopFileName("quillon");

    app::ui::CQuillonApp program(commandLine, workingDirectory);
    program.SetTimingOrigin(origin);
    if (!program.Start())
        return 1;

    // For the start-up benchmark: report the times and, when asked, end once connected.
    if (std::getenv("QUILLON_STARTUP_TIMES")) {
        std::fprintf(stderr, "first-paint-ms %.1f\nconnected-ms %.1f\n", program.FirstPaintMs(),
                     program.ConnectedMs());
        if (std::string(std::getenv("QUILLON_STARTUP_TIMES")) == "exit")
            QTimer::singleShot(0, &qt, &QApplication::quit);
    }
    return qt.exec();
}
