/*
 * Ties a child window to its document and to the manager that shows it. While there is no manager,
 * saving fails and closing goes ahead without a question. The QPointer turns null if the manager
 * is destroyed first, so it is tested before use.
 */
#include "platform/ui/DocumentFrame.h"

#include "platform/Document.h"
#include "platform/ui/WindowManager.h"

#include <QCloseEvent>

namespace platform::ui {

DocumentFrame::DocumentFrame(Document& document, QWidget* parent)
    : QMdiSubWindow(parent), document(document) {}

DocumentFrame::~DocumentFrame() {
    // Left to the base class, the contents would be destroyed only after this class's members were
    // gone.
    delete widget();
    if (manager)
        manager->FrameGone(*this);
}

WindowManager* DocumentFrame::Manager() const {
    return manager.data();
}

QString DocumentFrame::FrameTitle() const {
    return QString::fromStdString(document.Title());
}

bool DocumentFrame::SaveDocument(const std::string& path) {
    // The path and the unchanged mark are set only after Write succeeds, so a failed save leaves
    // the document's state alone.
    if (!manager || !document.Write(path, manager->Messages()))
        return false;
    document.SetPath(path);
    document.SetModified(false);
    return true;
}

std::string DocumentFrame::SaveQuestionName() const {
    return document.Title();
}

bool DocumentFrame::SaveForClose() {
    return manager && manager->SaveFrame(*this, false);
}

void DocumentFrame::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the manager refuses the close.
    if (manager && !manager->QueryCloseFrame(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform::ui
