#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {
class DataFolders;
}

namespace shell::ui {

// The user guide: HTML pages in docs/, shown topic by topic in the program's help window. Each window
// names its page.
namespace help {
inline const QString kContents = "index.html";
inline const QString kMainWindow = "main-window.html";
inline const QString kBoardSetup = "board-setup.html";
inline const QString kBoardInfo = "board-info.html";
inline const QString kSerialTest = "serial-test.html";
inline const QString kFirmware = "firmware-download.html";
inline const QString kBusConfiguration = "bus-configuration.html";
inline const QString kDisplayProperties = "display-properties.html";
inline const QString kNewTraceWindow = "new-trace-window.html";
inline const QString kValueDialog = "value-dialog.html";
inline const QString kTraceWindow = "trace-window.html";
} // namespace help

// Where the pages are looked for: the program's docs folders (the source tree's docs/ for a build run
// from its tree, the installed one otherwise). Set once at start; until then the running program's.
void SetHelpFolders(const platform::DataFolders& folders);
// The folder holding the contents page; empty when the guide is nowhere to be found.
QString HelpFolder();
// The file of a page; empty when no docs folder holds it.
QString HelpPagePath(const QString& page);

// Shows a page in the help window. Tests replace the opener to see which page was asked for.
void ShowHelp(const QString& page);
void SetHelpOpener(std::function<void(const QString& path)> opener);

// Names the page of `widget`: F1 anywhere inside it shows that page. A dialog gets its own F1 key; the
// windows inside the main frame are served by the main frame's one F1 key (HelpPageFor).
void InstallHelpKey(QWidget* widget, const QString& page);
// The page named by `widget` or the nearest of its parents that names one; empty when none does.
QString HelpPageFor(const QWidget* widget);

} // namespace shell::ui
