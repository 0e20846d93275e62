/*
 * Shows guide pages in a text browser and sees to it that one help window is reused for each
 * owner. ShowPage picks the owner, finds or makes its window, then loads the page through Open.
 * The browser's own signals drive the rest: they enable Back and Forward and keep the title in
 * step with the page.
 */
#include "shell/ui/CHelpWindow.h"

#include "shell/ui/HelpPages.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

// The window that should own the help window: the open modal dialog, else the main window.
QWidget* HelpOwner() {
    // A modal dialog blocks input to windows that are not its children, so it must come first as
    // owner.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("helpWindow");
    // Closing deletes the window, so a plain pointer kept to it would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    browser = new QTextBrowser(this);
    browser->setObjectName("helpBrowser");
    browser->setOpenExternalLinks(true);
    auto* bar = new QToolBar(this);
    back = bar->addAction("&Back");
    forward = bar->addAction("&Forward");
    QAction* home = bar->addAction("&Contents");
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // There is no history yet; the browser's availability signals enable these later.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] {
        const QString index = HelpPagePath(help::kContents);
        if (!index.isEmpty())
            Open(index);
    });
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this, &CHelpWindow::FollowTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser, 1);
    resize(720, 560);
    setWindowTitle("Help");
}

void CHelpWindow::Open(const QString& path) {
    // Lets names relative to the page's folder be found.
    browser->setSearchPaths({QFileInfo(path).absolutePath()});
    browser->setSource(QUrl::fromLocalFile(path));
    FollowTitle();
}

void CHelpWindow::FollowTitle() {
    const QString title = browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QString("Help") : "Help - " + title);
}

CHelpWindow* CHelpWindow::ShowPage(const QString& path) {
    QWidget* owner = HelpOwner();
    CHelpWindow* window = nullptr;
    // Only direct children count: a deeper search from the main window could return the help
    // window of one of its dialogs.
    const QList<CHelpWindow*> open =
        owner ? owner->findChildren<CHelpWindow*>(Qt::FindDirectChildrenOnly) : QList<CHelpWindow*>();
    if (!open.isEmpty())
        window = open.first();
    else {
        // Without an owner there is no parent to search, so the window is remembered here.
        // QPointer turns null once the window is closed and deleted, and the next call makes a new
        // one.
        static QPointer<CHelpWindow> loose;
        if (!owner && loose)
            window = loose;
        if (!window) {
            window = new CHelpWindow(owner);
            if (!owner)
                loose = window;
            else // beside the window it helps with, not wherever the system puts new windows
                window->move(owner->frameGeometry().topLeft() + QPoint(40, 40));
        }
    }
    window->Open(path);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace shell::ui
