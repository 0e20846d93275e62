#include "trace/ui/TraceOutput.h"

#include "display/ui/CPrintTraceDialog.h"
#include "display/ui/StateListPane.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "trace/CVantorDoc.h"
#include "trace/CsvExport.h"
#include "trace/VcdExport.h"
#include "trace/ui/CTraceView.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace trace::ui {

namespace {

// The path beside `path` with the extension of the export, from the trace's file name.
QString Suggested(const CVantorDoc& doc, const char* extension) {
    const QString path = QString::fromStdString(doc.Path());
    if (path.isEmpty())
        return QString("trace.%1").arg(extension);
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + "." + extension);
}

// A progress dialog over an export that Cancel stops.
class ExportProgressDialog {
public:
    ExportProgressDialog(const QString& text, QWidget* parent) : dialog(text, "Cancel", 0, 1000, parent) {
        dialog.setWindowTitle("Export");
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(300);
    }
    ExportProgress Progress() {
        ExportProgress progress;
        progress.report = [this](std::int64_t done, std::int64_t total) {
            dialog.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
            QApplication::processEvents();
            return !dialog.wasCanceled();
        };
        return progress;
    }

private:
    QProgressDialog dialog;
};

} // namespace

bool TraceOutput::Handles(shell::CommandId id) {
    using enum shell::CommandId;
    return id == FilePrint || id == FilePrintPreview || id == FileExportPdf || id == FileExportVcd ||
           id == FileExportCsv;
}

bool TraceOutput::CanRun(const CTraceView& view, shell::CommandId id) const {
    const TraceViewSource source = view.Source();
    if (source.SampleCount() == 0)
        return false;
    switch (id) {
    case shell::CommandId::FileExportCsv:
        // The listing's text: a state or waveform window of a trace whose samples have all arrived.
        return !view.IsPowerZoom() && view.Document().FirstUnloaded(0, source.SampleCount() - 1) < 0;
    case shell::CommandId::FileExportVcd:
        return view.Document().FirstUnloaded(0, source.SampleCount() - 1, view.IsPowerZoom()) < 0;
    default:
        // Printing fetches what has not arrived.
        return true;
    }
}

std::string TraceOutput::AskPath(const QString& caption, const QString& suggested, const QString& filter,
                                 QWidget* parent) {
    if (askPath)
        return askPath(caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter).toStdString();
}

std::optional<display::ui::PrintJob> TraceOutput::AskPrintJob(CTraceView& view, const QString& title,
                                                              QWidget* parent) {
    display::ui::CPrintTraceDialog dialog(view.Source(), view.IsStateListing(), services.profile,
                                          services.messages, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    display::ui::PrintJob job;
    job.startSample = dialog.StartSample();
    job.endSample = dialog.EndSample();
    job.scaleToPage = dialog.ScaleToPage();
    job.title = title;
    job.printTime = QDateTime::currentDateTime();
    return job;
}

int TraceOutput::Render(QPrinter& printer, CTraceView& view, const display::ui::PrintJob& job) {
    if (view.IsStateListing() && view.Pane())
        return display::ui::TracePrinter::PrintListing(printer, view.Document(), job,
                                                       view.Pane()->SampleColumnWidth());
    if (view.Waveform())
        return display::ui::TracePrinter::PrintWaveform(printer, view.Source(), *view.Waveform(), job);
    return 0;
}

bool TraceOutput::WritePdf(CTraceView& view, const std::string& path, const display::ui::PrintJob& job) {
    // The pages go to a temporary file beside the target, renamed over it once complete.
    const std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string name = ".";
    name.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        services.messages.Show(platform::Format("Error creating file %s.", path.c_str()));
        return false;
    }
    // mkstemp makes the file private; the PDF gets the permissions of any file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pattern));
    const bool printed = Render(printer, view, job) > 0;
    std::error_code error;
    if (printed && std::filesystem::file_size(pattern, error) > 0 && !error) {
        std::filesystem::rename(pattern, target, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(pattern, error);
    services.messages.Show(platform::Format("Error writing file %s.", path.c_str()));
    return false;
}

bool TraceOutput::WriteVcd(CTraceView& view, const std::string& path, QWidget* parent) {
    ExportProgressDialog progress("Exporting the waveform...", parent);
    VcdExport::Options options;
    options.traceName = std::filesystem::path(view.Document().Path()).filename().string();
    if (options.traceName.empty())
        options.traceName = view.Document().Title();
    options.date = QDateTime::currentDateTime().toString(Qt::TextDate).toStdString();
    return VcdExport::Write(view.Source(), path, services.messages, options, progress.Progress());
}

bool TraceOutput::WriteCsv(CTraceView& view, const std::string& path, QWidget* parent) {
    ExportProgressDialog progress("Exporting the state listing...", parent);
    return CsvExport::Write(view.Document(), path, services.messages, StateListing::kAll, StateListing::kAll,
                            progress.Progress());
}

void TraceOutput::Run(CTraceView& view, shell::CommandId id, const QString& title, QWidget* parent) {
    using enum shell::CommandId;
    if (!CanRun(view, id))
        return;
    if (id == FileExportVcd) {
        const std::string path =
            AskPath("Export VCD", Suggested(view.Document(), "vcd"), "Value Change Dump (*.vcd)", parent);
        if (!path.empty())
            WriteVcd(view, path, parent);
        return;
    }
    if (id == FileExportCsv) {
        const std::string path =
            AskPath("Export CSV", Suggested(view.Document(), "csv"), "CSV (*.csv)", parent);
        if (!path.empty())
            WriteCsv(view, path, parent);
        return;
    }
    const std::optional<display::ui::PrintJob> job = AskPrintJob(view, title, parent);
    if (!job)
        return;
    if (id == FileExportPdf) {
        const std::string path =
            AskPath("Export as PDF", Suggested(view.Document(), "pdf"), "PDF (*.pdf)", parent);
        if (!path.empty())
            WritePdf(view, path, *job);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (id == FilePrintPreview) {
        QPrintPreviewDialog preview(&printer, parent);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* shown) { Render(*shown, view, *job); });
        preview.exec();
        return;
    }
    // The print dialog offers printing to a PDF file too.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() == QDialog::Accepted)
        Render(printer, view, *job);
}

} // namespace trace::ui
