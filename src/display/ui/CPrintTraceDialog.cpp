#include "display/ui/CPrintTraceDialog.h"

#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "trace/CVantorDoc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace display::ui {

namespace {

constexpr std::int32_t kBlock = 32;

const char* ScaleKey(bool isListing) {
    return isListing ? platform::keys::kScaleWidthToPage : platform::keys::kScaleHeightToPage;
}

} // namespace

CPrintTraceDialog::CPrintTraceDialog(const trace::TraceViewSource& from, bool isListing,
                                     platform::Profile& profile, platform::MessageSink& messages,
                                     QWidget* parent)
    : QDialog(parent), source(from), isListing(isListing), profile(profile), messages(messages),
      startEdit(new QLineEdit(this)), endEdit(new QLineEdit(this)), allButton(new QPushButton("&All", this)),
      scaleBox(new QCheckBox(isListing ? "Scale Width to Page" : "Scale Height To Page", this)),
      progress(new QProgressBar(this)), percent(new QLabel("100%", this)),
      okButton(new QPushButton("OK", this)), cancelButton(new QPushButton("Cancel", this)) {
    setWindowTitle("Print Trace");
    const std::int32_t pre = -source.FirstSampleNumber();
    const std::int32_t post = source.SampleCount() - 1 - pre;
    range = print::PrintableRange(source.IsPowerZoom() ? 255 : pre, source.IsPowerZoom() ? 256 : post,
                                  source.IsPowerZoom());

    auto* validator =
        new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), this);
    startEdit->setValidator(validator);
    endEdit->setValidator(validator);
    auto* samples = new QGroupBox("Samples", this);
    auto* fields = new QHBoxLayout(samples);
    fields->addWidget(new QLabel("Start", samples));
    fields->addWidget(startEdit);
    fields->addWidget(new QLabel("End", samples));
    fields->addWidget(endEdit);
    fields->addWidget(allButton);

    scaleBox->setChecked(profile.GetInt(platform::keys::kPrint, ScaleKey(isListing), 0) != 0);
    scaleBox->setVisible(isListing);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(progress, 1);
    bar->addWidget(percent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(samples);
    layout->addWidget(scaleBox);
    layout->addLayout(bar);
    layout->addLayout(buttons);

    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &CPrintTraceDialog::OnOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(allButton, &QPushButton::clicked, this, &CPrintTraceDialog::OnAll);
    timer.setInterval(500);
    connect(&timer, &QTimer::timeout, this, &CPrintTraceDialog::FetchTick);
    OnAll();
}

void CPrintTraceDialog::OnAll() {
    startEdit->setText(QString::number(range.first));
    endEdit->setText(QString::number(range.last));
}

void CPrintTraceDialog::OnOk() {
    scaleToPage = scaleBox->isChecked();
    profile.SetInt(platform::keys::kPrint, ScaleKey(isListing), scaleToPage ? 1 : 0);
    const qlonglong first = startEdit->text().toLongLong();
    const qlonglong last = endEdit->text().toLongLong();
    start = static_cast<std::int32_t>(
        std::clamp<qlonglong>(first, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    end = static_cast<std::int32_t>(
        std::clamp<qlonglong>(last, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const std::string problem = print::CheckRange(start, end, range);
    if (!problem.empty()) {
        messages.Show(problem);
        return;
    }
    okButton->setEnabled(false);
    startEdit->setEnabled(false);
    endEdit->setEnabled(false);
    allButton->setEnabled(false);
    if (!print::NeedsFetch(source.IsPowerZoom(), source.SampleCount())) {
        accept();
        return;
    }
    fetching = true;
    FetchTick();
    if (fetching)
        timer.start();
}

void CPrintTraceDialog::FetchTick() {
    if (!fetching)
        return;
    // As indexes, within the samples the trace holds.
    const std::int32_t offset = -source.FirstSampleNumber();
    const std::int32_t first = std::clamp(start + offset, 0, source.SampleCount() - 1);
    const std::int32_t last = std::clamp(end + offset, 0, source.SampleCount() - 1);
    std::int64_t arrived = 0;
    std::int32_t missing = -1;
    for (std::int32_t block = first; block <= last; block = (block / kBlock + 1) * kBlock) {
        const std::int32_t blockEnd = std::min(last, (block / kBlock + 1) * kBlock - 1);
        if (source.Document().FirstUnloaded(block, blockEnd) < 0)
            arrived += blockEnd - block + 1;
        else if (missing < 0)
            missing = source.Document().FirstUnloaded(block, blockEnd);
    }
    ShowProgress(print::FetchPercent(arrived, std::int64_t{last} - first + 1));
    if (missing >= 0) {
        source.RequestSample(missing);
        return;
    }
    fetching = false;
    timer.stop();
    accept();
}

void CPrintTraceDialog::ShowProgress(int value) {
    progress->setValue(value);
    percent->setText(QString("%1%").arg(value));
}

} // namespace display::ui
