#pragma once

#include "platform/MessageSink.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// Messages as modal message boxes over the main window. A message from a worker thread is posted to the
// user-interface thread, so the worker goes on at once.
class QtMessageSink : public MessageSink {
public:
    void SetParent(QWidget* widget) { parent = widget; }

    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;

private:
    void ShowNow(const QString& text, bool topmost);

    QPointer<QWidget> parent;
};

} // namespace platform
