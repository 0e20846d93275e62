/*
 * Finds the folder of the help pages and passes a page's full path to one replaceable opener
 * function, shared by the whole program.
 */
#include "app/ui/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace app::ui {

namespace {

// Returned by reference so that SetHelpOpener can assign to it; the static is created on first
// use.
std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

} // namespace

QString HelpFolder() {
    const QStringList candidates = {
        QDir::current().filePath("docs"),
        QCoreApplication::applicationDirPath() + "/../share/quillon/docs",
        QStringLiteral(QUILLON_SOURCE_DOCS),
    };
    // The first folder with an index.html wins, so docs in the working directory hide the
    // installed ones.
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + "/index.html"))
            return QDir(c).absolutePath();
    return QStringLiteral(QUILLON_SOURCE_DOCS);
}

void ShowHelp(const QString& page) {
    Opener()(HelpFolder() + "/" + page);
}

void SetHelpOpener(std::function<void(const QString&)> opener) {
    Opener() = std::move(opener);
}

void InstallHelpKey(QWidget* widget, const QString& page) {
    // The widget owns the shortcut. The page is captured by value because the caller's string may
    // be gone when the key is pressed.
    auto* key = new QShortcut(QKeySequence::HelpContents, widget);
    QObject::connect(key, &QShortcut::activated, widget, [page] { ShowHelp(page); });
}

} // namespace app::ui
