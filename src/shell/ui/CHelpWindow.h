#pragma once

#include <QTextBrowser>
#include <QWidget>

class QAction;

namespace shell::ui {

// The program's own help window: the guide's HTML pages in a text browser, with Back, Forward and
// Contents. Links between pages stay in the window; links to the web go to the desktop's browser.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows the page at `path` (a file of the guide) and brings the window forward. Over a modal dialog
    // the window belongs to that dialog, so that it can be read and scrolled while the dialog is open.
    static CHelpWindow* ShowPage(const QString& path);

    void Open(const QString& path);
    QTextBrowser* Browser() const { return browser; }

private:
    void FollowTitle();

    QTextBrowser* browser;
    QAction* back;
    QAction* forward;
    QString contents;
};

} // namespace shell::ui
