#pragma once

#include "link/CaptureStatus.h"

#include <QDialog>
#include <QLabel>
#include <QMap>

namespace trace {
class TraceSetup;
}

namespace trace::ui {

// "Trace Status": the modeless window that follows a running capture: the counts on either side of
// the trigger, the event occurrences, the active level with its conditions and actions, and the
// Triggered and Buffer Full lamps. A field is rewritten only when its text changes.
class CTraceStatusWindow : public QDialog {
    Q_OBJECT
public:
    explicit CTraceStatusWindow(QWidget* parent = nullptr);

    void Update(const analyzer::CaptureStatus& status, const TraceSetup& setup);
    // A field by its caption ("Samples Before Trigger", "Active Level", "If", ...).
    QLabel* Field(const QString& caption) const { return fields.value(caption); }
    bool Triggered() const { return triggered; }
    bool BufferFull() const { return bufferFull; }
    int Rewrites() const { return rewrites; }

private:
    void Set(const QString& caption, const QString& text);
    void SetLamp(QLabel* lamp, bool on, bool& state);

    QMap<QString, QLabel*> fields;
    QLabel* triggeredLamp;
    QLabel* bufferFullLamp;
    bool triggered = false;
    bool bufferFull = false;
    int rewrites = 0;
};

} // namespace trace::ui
