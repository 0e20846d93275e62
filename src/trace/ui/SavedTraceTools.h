#pragma once

#include "trace/TraceCompare.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trace {
class TraceSetup;
}

namespace trace::ui {

class CChildFrame;
class CCompareWindow;
class CDryRunWindow;
class TraceWindows;

// What the user picked in the Choose Trace dialog.
struct TraceChoice {
    int openTrace = -1; // an index into the traces offered; -1 for `file`
    std::string file;
    CompareOptions options;
};

// The trace commands that work on saved traces beside the active one: View > Compare (the active trace
// against a second, open or read from a file, in a Compare window) and the setup dialog's Try on Saved
// Trace (the setup run over a saved trace, in a window of its own, with the would-be trigger marked as
// marker 1).
class SavedTraceTools {
public:
    SavedTraceTools(TraceWindows& traces, std::function<QWidget*()> mainWindow);

    bool CanCompare() const;
    void Compare();
    void TryOnSavedTrace(CChildFrame& frame, const TraceSetup& setup);

    // The last windows opened (null once closed).
    CCompareWindow* CompareWindow() const;
    CDryRunWindow* DryRunWindow() const;

    // The Choose Trace dialog's answer for a title and the traces offered, with the Compare options when
    // `compare`; tests replace it. Empty = cancelled.
    std::function<std::optional<TraceChoice>(const QString& title, const std::vector<QString>& traces,
                                             bool compare)>
        chooseTrace;

private:
    CChildFrame* Choose(const QString& title, const std::vector<CChildFrame*>& offered, bool compare,
                        CompareOptions& options);

    TraceWindows& traces;
    std::function<QWidget*()> mainWindow;
    QPointer<CCompareWindow> compareWindow;
    QPointer<CDryRunWindow> dryRunWindow;
};

} // namespace trace::ui
