/*
 * Shows messages and questions as modal boxes, which Qt permits only on the application's thread.
 * Calls on that thread open the box directly; calls from other threads are handed to its event
 * loop. Show queues its box and returns, while the two questions block the caller until the user
 * has answered. The hook runs just before the box, on the same thread.
 */
#include "platform/ui/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace platform {

namespace {

// Compares with the thread the application object belongs to, so that object must exist before a
// message is shown.
bool OnUiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void QtMessageSink::BeforeShow() const {
    if (beforeShow)
        beforeShow();
}

void QtMessageSink::ShowNow(const QString& text, bool topmost) {
    BeforeShow();
    QMessageBox box(QMessageBox::NoIcon, "Quillon!", text, QMessageBox::Ok, parent);
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

void QtMessageSink::Show(const std::string& text, bool topmost) {
    const QString message = QString::fromStdString(text);
    if (OnUiThread()) {
        ShowNow(message, topmost);
        return;
    }
    // The text is captured by value because the caller may be gone when the event loop runs this.
    // The sink is captured by pointer and must live until then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, message, topmost] { ShowNow(message, topmost); },
        Qt::QueuedConnection);
}

bool QtMessageSink::AskYesNo(const std::string& text) {
    const QString question = QString::fromStdString(text);
    auto ask = [this, question] {
        BeforeShow();
        return QMessageBox::question(parent, "Quillon!", question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    if (OnUiThread())
        return ask();
    // A question needs its answer: the asking thread waits for the user.
    bool answer = false;
    // Capturing by reference works since this thread stays blocked until the call has finished. On
    // the user-interface thread a blocking call would wait for itself forever, hence the test
    // above.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

Answer QtMessageSink::AskYesNoCancel(const std::string& text) {
    const QString question = QString::fromStdString(text);
    auto ask = [this, question] {
        BeforeShow();
        const auto button =
            QMessageBox::question(parent, "Quillon!", question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Escape or the box's close button also reports Cancel, so dismissing the question never
        // counts as No.
        return button == QMessageBox::Yes  ? Answer::Yes
               : button == QMessageBox::No ? Answer::No
                                           : Answer::Cancel;
    };
    if (OnUiThread())
        return ask();
    // Starts as Cancel, the answer that neither saves nor discards anything.
    Answer answer = Answer::Cancel;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace platform
