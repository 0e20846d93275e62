// Printing 100 pages of a state listing into a PDF file, beside drawing 100 full-screen frames of the
// same listing on screen (the baseline of the same run): the cost of a printed page against a frame.

#include "BenchTrace.h"

#include "display/PrintLayout.h"
#include "display/ui/TracePrinter.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kPages = 100;

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// A job of about kPages pages: the rows of a page times the page columns decide the range.
display::ui::PrintJob JobOfPages(bench::BenchTrace& t, QPrinter& printer) {
    std::vector<int> widths;
    for (const auto& signal : t.doc->StateList())
        if (signal->EffectiveWidth() > 0)
            widths.push_back(signal->EffectiveWidth());
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const display::print::ListingLayout layout = display::print::LayoutListing(
        paper.width(), paper.height(), t.view->Pane()->SampleColumnWidth(), widths, false, false, 1);
    const int blocks = std::max(1, kPages / static_cast<int>(layout.pageColumns.size()));
    display::ui::PrintJob job;
    job.startSample = t.doc->FirstSampleNumber();
    job.endSample = job.startSample + blocks * layout.rowsPerPage - 1;
    job.title = "Print benchmark";
    job.printTime = QDateTime::currentDateTime();
    return job;
}

void BM_PrintListingPdf(benchmark::State& state) {
    bench::BenchTrace& t = bench::SharedTrace(200000, trace::TraceViewKind::State);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quillon-print-bench-" + std::to_string(::getpid()) + ".pdf"))
                                 .string();
    double printMs = 0, frameMs = 0;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        const display::ui::PrintJob job = JobOfPages(t, printer);
        auto start = std::chrono::steady_clock::now();
        pages = display::ui::TracePrinter::PrintListing(printer, *t.doc, job,
                                                        t.view->Pane()->SampleColumnWidth());
        printMs = Ms(start);
        QImage image(1920, 1080, QImage::Format_RGB32);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < pages; ++i)
            t.view->Pane()->Render(image);
        frameMs = Ms(start);
        state.SetIterationTime(printMs / 1e3);
    }
    std::error_code error;
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(path, error)) / 1e6;
    std::filesystem::remove(path, error);
    state.counters["print_ms"] = printMs;
    state.counters["ms_per_page"] = printMs / std::max(1, pages);
    state.counters["screen_frames_ms"] = frameMs;
    state.counters["ratio_to_frames"] = printMs / frameMs;
}
BENCHMARK(BM_PrintListingPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
