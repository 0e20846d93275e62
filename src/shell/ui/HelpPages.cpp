/*
 * Finds the guide's pages on disk, shows them, and remembers which page belongs to which widget. A
 * page name is stored as a property on the widget; HelpPageFor reads it back, and ShowHelp turns a
 * name into a file and hands that to the opener. The folders and the opener are shared by the
 * whole program and can be replaced.
 */
#include "shell/ui/HelpPages.h"

#include "platform/DataFolders.h"
#include "shell/ui/CHelpWindow.h"

#include <QDialog>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include <filesystem>

namespace shell::ui {

namespace {

constexpr const char* kHelpPageProperty = "helpPage";

platform::DataFolders& Folders() {
    static platform::DataFolders folders = [] {
        // With the error code, an unreadable working directory gives an empty path instead of an
        // exception.
        std::error_code ec;
        return platform::DataFolders::ForProgram(std::filesystem::current_path(ec),
                                                 platform::DataFolders::RunningExecutable());
    }();
    return folders;
}

std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener = [](const QString& path) {
        CHelpWindow::ShowPage(path);
    };
    return opener;
}

} // namespace

void SetHelpFolders(const platform::DataFolders& folders) {
    Folders() = folders;
}

QString HelpPagePath(const QString& page) {
    const std::filesystem::path found = Folders().FindHelpPage(page.toStdString());
    return found.empty() ? QString() : QString::fromStdString(found.string());
}

QString HelpFolder() {
    const std::filesystem::path index = Folders().FindHelpPage(help::kContents.toStdString());
    return index.empty() ? QString() : QString::fromStdString(index.parent_path().string());
}

void ShowHelp(const QString& page) {
    QString path = HelpPagePath(page);
    // A page missing from the guide still shows the guide, at its contents.
    if (path.isEmpty())
        path = HelpPagePath(help::kContents);
    // When the contents page is missing too, nothing is shown.
    if (!path.isEmpty())
        Opener()(path);
}

// The function must be callable, since ShowHelp calls it without a test.
void SetHelpOpener(std::function<void(const QString&)> opener) {
    Opener() = std::move(opener);
}

void InstallHelpKey(QWidget* widget, const QString& page) {
    widget->setProperty(kHelpPageProperty, page);
    // Inside the main frame a second F1 key would make the main frame's one ambiguous, and neither
    // would fire; dialogs are windows of their own.
    if (qobject_cast<QDialog*>(widget)) {
        // Call this once per dialog: a second shortcut on the same key would make both ambiguous.
        auto* key = new QShortcut(QKeySequence::HelpContents, widget);
        QObject::connect(key, &QShortcut::activated, widget, [page] { ShowHelp(page); });
    }
}

// The nearest name wins. The walk goes on from a dialog to its parent window, so a dialog without
// a page gets its parent's; a null widget gives an empty name.
QString HelpPageFor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant page = w->property(kHelpPageProperty);
        if (page.isValid() && !page.toString().isEmpty())
            return page.toString();
    }
    return {};
}

} // namespace shell::ui
