#pragma once

#include "platform/MessageSink.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// Messages as modal message boxes over the main window. A message from a worker thread is posted to the
// user-interface thread, so the worker goes on at once.
class QtMessageSink : public MessageSink {
public:
    void SetParent(QWidget* widget) { parent = widget; }
    // Runs on the user-interface thread just before a message or question waits for the user, so that
    // the windows behind it can show what they already know (the main frame's model pane).
    void SetBeforeShow(std::function<void()> hook) { beforeShow = std::move(hook); }

    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;

private:
    void ShowNow(const QString& text, bool topmost);

    void BeforeShow() const;

    QPointer<QWidget> parent;
    std::function<void()> beforeShow;
};

} // namespace platform
