/*
 * Lets the user pick a firmware file and runs its download while showing progress. The download
 * member reports the total, the current number and the end through three callbacks, which drive
 * the bar, the percentage and the Download button. Closing during a run cancels it first and waits
 * for the link.
 */
#include "app/ui/CDownloadFirmwareDialog.h"

#include "link/AnalyzerLink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace app::ui {

namespace keys = platform::keys;

// The callbacks use widgets that do not exist yet when download is constructed. That works because
// Start is called only from the button, after the body has created them.
CDownloadFirmwareDialog::CDownloadFirmwareDialog(analyzer::AnalyzerLink& link, platform::Profile& profile,
                                                 platform::UiDispatcher& ui, platform::MessageSink& messages,
                                                 QWidget* parent)
    : QDialog(parent), link(link), profile(profile),
      download(link, ui, messages,
               {[this](std::uint32_t total) {
                    progress->setRange(0, static_cast<int>(total));
                    progress->setValue(0);
                    percent->setText(QString::fromStdString(FirmwarePercentText(0, total)));
                },
                [this](std::uint32_t number) {
                    progress->setValue(static_cast<int>(number));
                    // The bar's maximum still holds the total from the first callback.
                    percent->setText(QString::fromStdString(
                        FirmwarePercentText(number, static_cast<std::uint32_t>(progress->maximum()))));
                },
                [this](bool complete) {
                    // Enabled after a failure too, so the user can try again with the dialog still
                    // open.
                    start->setEnabled(true);
                    // Success calls the base done directly, which skips the cancel and wait of the
                    // override.
                    if (complete)
                        QDialog::done(QDialog::Accepted);
                }}) {
    setWindowTitle("Download Firmware");
    file =
        new QLineEdit(QString::fromStdString(profile.GetString(keys::kSetup, keys::kDownloadFile, "")), this);
    file->setObjectName("file");
    browse = new QPushButton("&Browse", this);
    start = new QPushButton("&Download", this);
    start->setObjectName("download");
    progress = new QProgressBar(this);
    progress->setObjectName("progress");
    // A range of 0 to 0 would show a busy bar, so the idle bar uses 0 to 1.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);
    auto* close = new QPushButton("Close", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("File", this), 0, 0);
    grid->addWidget(file, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(progress, 1, 1);
    percent = new QLabel("0%", this);
    percent->setObjectName("percent");
    percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance("100%") + 4);
    grid->addWidget(percent, 1, 2);
    grid->addWidget(start, 2, 1, Qt::AlignRight);
    grid->addWidget(close, 2, 2);
    resize(480, 140);

    connect(browse, &QPushButton::clicked, this, &CDownloadFirmwareDialog::Browse);
    connect(start, &QPushButton::clicked, this, &CDownloadFirmwareDialog::StartDownload);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    shell::ui::InstallHelpKey(this, shell::ui::help::kFirmware);
}

void CDownloadFirmwareDialog::Browse() {
    const QString chosen = QFileDialog::getOpenFileName(this, "Download Firmware", file->text(),
                                                        "Intel HEX (*.hex);;All Files (*)");
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    // A name without a suffix gets one: fw becomes fw.hex, while fw.bin stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".hex";
    file->setText(path);
    profile.SetString(keys::kSetup, keys::kDownloadFile, path.toStdString());
}

void CDownloadFirmwareDialog::StartDownload() {
    // Running is tested as well: if the download has ended before Start returns, disabling the
    // button here would undo the finish callback's enabling.
    if (download.Start(file->text().toStdString()) && download.Running())
        start->setEnabled(false);
}

// The Close button arrives here through reject, which calls the virtual done.
void CDownloadFirmwareDialog::done(int result) {
    // Closing stops the chain and lets the record in flight finish before the window goes.
    if (download.Running()) {
        download.Cancel();
        link.WaitIdle();
    }
    QDialog::done(result);
}

} // namespace app::ui
