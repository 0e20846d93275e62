// quillon: the desktop program of the Quillon! bus analyzers.

#include "app/CommandLine.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CQuillonApp.h"
#include "records/RecordFileWriter.h"
#include "shell/ui/ToolIcons.h"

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
    // Stored first: the file dialogs start there, and the files the program reads are looked for there
    // before the program's own data folder.
    const std::string workingDirectory = std::filesystem::current_path(ec).string();

    // --help and --version answer without a display.
    const app::CommandLine early = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help) {
        std::fputs(app::UsageText("quillon").c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::printf("%s\n", app::kVersionLine);
        return 0;
    }

    QApplication qt(argc, argv);
    // A save under way when the program is ended or exits leaves no temporary file behind.
    records::RecordFileWriter::RemoveTemporariesOnExit();
    // Qt takes its own options (-style, -platform, ...) out of the arguments; the rest are ours.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        args.push_back(a.toStdString());
    const app::CommandLine commandLine = app::CommandLine::Parse(args);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "quillon: %s\n%s", commandLine.error.c_str(), app::UsageText("quillon").c_str());
        return 2;
    }
    QApplication::setOrganizationName(app::kCompanyKey);
    QApplication::setApplicationName(QString::fromStdString(app::ApplicationName(commandLine.instanceName)));
    QApplication::setWindowIcon(shell::ui::ProgramIcon());
    QApplication::setDesktopFileName("quillon");

    app::ui::CQuillonApp program(commandLine, workingDirectory);
    program.SetTimingOrigin(origin);
    if (!program.Start())
        return 1;

    // For the start-up benchmark: report the times and, when asked, end once connected.
    if (std::getenv("QUILLON_STARTUP_TIMES")) {
        program.WhenConnected([&] {
            std::fprintf(stderr, "first-paint-ms %.1f\nconnected-ms %.1f\nopened-ms %.1f\n",
                         program.FirstPaintMs(), program.ConnectedMs(), program.OpenedMs());
            if (std::string(std::getenv("QUILLON_STARTUP_TIMES")) == "exit")
                QTimer::singleShot(0, &qt, &QApplication::quit);
        });
    }
    return qt.exec();
}
