/*
 * Ties a file field, two buttons and the progress widgets to one FirmwareDownload member, whose
 * Running() is what Downloading() reports. The link and the profile are held by reference, so both
 * must outlive the dialog.
 */
#pragma once

#include "app/FirmwareDownload.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace platform {
class MessageSink;
class Profile;
class UiDispatcher;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app::ui {

// "Download Firmware": sends an Intel HEX file to the analyzer, record by record, with a progress bar.
class CDownloadFirmwareDialog : public QDialog {
    Q_OBJECT
public:
    CDownloadFirmwareDialog(analyzer::AnalyzerLink& link, platform::Profile& profile,
                            platform::UiDispatcher& ui, platform::MessageSink& messages,
                            QWidget* parent = nullptr);

    QLineEdit* FileField() const { return file; }
    QProgressBar* Progress() const { return progress; }
    QLabel* Percent() const { return percent; }
    void StartDownload();
    bool Downloading() const { return download.Running(); }

    // Overridden because accept(), reject(), Escape and the window's close box all end in done(),
    // which makes it the one place that sees the dialog closing.
    void done(int result) override;

private:
    void Browse();

    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    FirmwareDownload download;
    QLineEdit* file;
    QPushButton* browse;
    QPushButton* start;
    QProgressBar* progress;
    QLabel* percent;
};

} // namespace app::ui
