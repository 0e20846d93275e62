#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace app::ui {

// The user guide: HTML pages in docs/, opened in the desktop's browser. Each window names its page.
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
} // namespace help

// The folder holding the pages: beside the working directory's docs/, the installed share/quillon/docs,
// or the source tree's docs/.
QString HelpFolder();
// Opens a page. Tests replace the opener to see which page was asked for.
void ShowHelp(const QString& page);
void SetHelpOpener(std::function<void(const QString& path)> opener);
// F1 in `widget` opens its page.
void InstallHelpKey(QWidget* widget, const QString& page);

} // namespace app::ui
