#pragma once

#include <QDialog>
#include <QLineEdit>

namespace analyzer {
class AnalyzerLink;
}

namespace app::ui {

// " Board Info": the identity read from the board, read-only.
class CBoardInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBoardInfoDialog(const analyzer::AnalyzerLink& link, QWidget* parent = nullptr);

    // The fields in their order: model, serial number, buffer size, firmware, hardware.
    QString FieldText(int index) const;

private:
    QLineEdit* fields[5];
};

} // namespace app::ui
