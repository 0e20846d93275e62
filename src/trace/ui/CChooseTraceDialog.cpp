#include "trace/ui/CChooseTraceDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trace::ui {

CChooseTraceDialog::CChooseTraceDialog(const QString& title, const std::vector<QString>& openTraces,
                                       bool compareOptions, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Saved traces open in a window:", this));
    traces = new QListWidget(this);
    for (const QString& name : openTraces)
        traces->addItem(name);
    layout->addWidget(traces, 1);
    auto* browse = new QPushButton("&Browse...", this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("or a trace data file:", this));
    row->addWidget(browse);
    row->addStretch(1);
    layout->addLayout(row);
    if (compareOptions) {
        auto* timing = new QHBoxLayout;
        timingBox = new QCheckBox("Flag &timing changes above", this);
        thresholdBox = new QSpinBox(this);
        thresholdBox->setRange(0, 1000000000);
        thresholdBox->setValue(100);
        thresholdBox->setSuffix(" ns");
        thresholdBox->setEnabled(false);
        connect(timingBox, &QCheckBox::toggled, thresholdBox, &QWidget::setEnabled);
        timing->addWidget(timingBox);
        timing->addWidget(thresholdBox);
        timing->addStretch(1);
        layout->addLayout(timing);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(traces, &QListWidget::currentRowChanged, this, [this](int current) {
        if (current >= 0)
            file.clear();
        ok->setEnabled(current >= 0 || !file.empty());
    });
    connect(traces, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(browse, &QPushButton::clicked, this, &CChooseTraceDialog::Browse);
    askFile = [this] {
        return QFileDialog::getOpenFileName(this, "Open Trace", QString(),
                                            "Trace Data Files (*.tra);;All Files (*)");
    };
    if (!openTraces.empty())
        traces->setCurrentRow(0);
    resize(420, 300);
}

int CChooseTraceDialog::OpenTrace() const {
    return file.empty() ? traces->currentRow() : -1;
}

void CChooseTraceDialog::Browse() {
    const QString chosen = askFile();
    if (chosen.isEmpty())
        return;
    file = chosen.toStdString();
    traces->setCurrentRow(-1);
    ok->setEnabled(true);
    accept();
}

} // namespace trace::ui
