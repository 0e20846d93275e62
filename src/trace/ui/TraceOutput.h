#pragma once

#include "display/ui/TracePrinter.h"
#include "shell/CommandId.h"
#include "trace/ui/TraceWindowServices.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace trace::ui {

class CTraceView;

// What a trace window sends out of the program: File > Print, Print Preview and Export as PDF (each
// after the Print Trace dialog) and File > Export > VCD and CSV, with progress and Cancel. Files are
// written beside their target and renamed over it when complete.
class TraceOutput {
public:
    explicit TraceOutput(const TraceWindowServices& services) : services(services) {}

    static bool Handles(shell::CommandId id);
    bool CanRun(const CTraceView& view, shell::CommandId id) const;
    void Run(CTraceView& view, shell::CommandId id, const QString& title, QWidget* parent);

    // The Print Trace dialog; empty when it was cancelled.
    std::optional<display::ui::PrintJob> AskPrintJob(CTraceView& view, const QString& title, QWidget* parent);
    // Prints the view's pane as `job` says; the pages printed.
    static int Render(QPrinter& printer, CTraceView& view, const display::ui::PrintJob& job);
    // Writes the pages as a PDF file; false with a message when it could not be written.
    bool WritePdf(CTraceView& view, const std::string& path, const display::ui::PrintJob& job);
    // The exports without dialogs; false when they failed (message shown) or were cancelled.
    bool WriteVcd(CTraceView& view, const std::string& path, QWidget* parent);
    bool WriteCsv(CTraceView& view, const std::string& path, QWidget* parent);

    // Where an export goes, asked with a file dialog; tests answer instead. Empty = cancelled.
    std::function<std::string(const QString& caption, const QString& suggested, const QString& filter)>
        askPath;

private:
    std::string AskPath(const QString& caption, const QString& suggested, const QString& filter,
                        QWidget* parent);

    TraceWindowServices services;
};

} // namespace trace::ui
