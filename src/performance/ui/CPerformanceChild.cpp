#include "performance/ui/CPerformanceChild.h"

#include "performance/PerformanceNames.h"
#include "performance/ui/CPerformanceSetupDialog.h"
#include "performance/ui/CPerformanceView.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "shell/ui/HelpPages.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace performance::ui {

namespace {

// The status picture: a lamp, grey while stopped and green while running.
QPixmap StatusLamp(bool running) {
    QPixmap picture(16, 15);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(running ? QColor(0, 200, 0) : QColor(128, 128, 128));
    p.drawEllipse(2, 2, 11, 11);
    return picture;
}

} // namespace

CPerformanceChild::CPerformanceChild(CPerformanceDoc& doc, const PerformanceWindowServices& services,
                                     const PerformanceCommands& commands, QWidget* parent)
    : DocumentFrame(doc, parent), doc(doc), services(services), commands(commands),
      files(services.setupFolder) {
    runSetupDialog = [](CPerformanceSetupDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    askExportPath = [this] {
        return QFileDialog::getSaveFileName(this, "Export Readings", QString(), "Readings (*.csv)");
    };
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildToolBar());
    view = new CPerformanceView(doc, services, body);
    column->addWidget(view, 1);
    setWidget(body);
    shell::ui::InstallHelpKey(this, CPerformanceView::kHelpPage);

    connect(view, &CPerformanceView::CountChanged, this, [this](qint64 count) {
        sampleBox->setText(QString::asprintf("%08lld", static_cast<long long>(count)));
    });
    connect(view, &CPerformanceView::RunningChanged, this, [this](bool running) { ShowRunning(running); });
    connect(view, &CPerformanceView::TitleChanged, this, [this] { RefreshTitle(); });
    connect(view, &CPerformanceView::CloseRequested, this, [this] { close(); });
    valueList->setCurrentIndex(static_cast<int>(view->Mode()));
    connect(valueList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            view->SetValueMode(static_cast<ValueMode>(index));
    });
    RefreshTitle();
    resize(760, 400);
}

QWidget* CPerformanceChild::BuildToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("performanceBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(4);
    startButton = new QPushButton(QString::fromUtf8("\u25B6"), bar);
    startButton->setObjectName("start");
    startButton->setToolTip("Start measurement");
    stopButton = new QPushButton(QString::fromUtf8("\u25A0"), bar);
    stopButton->setObjectName("stop");
    stopButton->setToolTip("Stop measurement");
    for (QPushButton* b : {startButton, stopButton})
        b->setFixedWidth(28);
    setupButton = new QPushButton("Setup", bar);
    setupList = new QComboBox(bar);
    setupList->setObjectName("setupList");
    setupList->setMinimumWidth(120);
    RefillSetupList();
    row->addWidget(startButton);
    row->addWidget(stopButton);
    row->addWidget(setupButton);
    row->addWidget(setupList);
    // The right-hand group keeps its distance from the right edge as the window is resized.
    row->addStretch(1);
    row->addWidget(new QLabel("SAMPLE", bar));
    sampleBox = new QLineEdit("00000000", bar);
    sampleBox->setObjectName("sample");
    sampleBox->setReadOnly(true);
    sampleBox->setFocusPolicy(Qt::NoFocus);
    sampleBox->setFixedWidth(80);
    row->addWidget(sampleBox);
    status = new QLabel(bar);
    status->setObjectName("status");
    status->setPixmap(StatusLamp(false));
    status->setToolTip("Stopped");
    row->addWidget(status);
    row->addWidget(new QLabel("VALUE", bar));
    valueList = new QComboBox(bar);
    valueList->setObjectName("valueMode");
    for (const std::string& mode : PerformanceNames::ValueModes())
        valueList->addItem(QString::fromStdString(mode));
    row->addWidget(valueList);

    connect(startButton, &QPushButton::clicked, this, [this] {
        view->StartMeasurement();
        setFocus();
    });
    connect(stopButton, &QPushButton::clicked, this, [this] {
        view->StopMeasurement();
        setFocus();
    });
    connect(setupButton, &QPushButton::clicked, this, &CPerformanceChild::OpenSetup);
    connect(setupList, &QComboBox::activated, this,
            [this](int index) { ChooseSetup(setupList->itemText(index)); });
    return bar;
}

void CPerformanceChild::RefillSetupList() {
    const QString current = setupList->currentText();
    setupList->clear();
    setupList->addItem(kNewSetup);
    for (const std::string& name : files.Names())
        setupList->addItem(QString::fromStdString(name));
    const int keep = setupList->findText(current);
    setupList->setCurrentIndex(keep >= 0 ? keep : 0);
}

QString CPerformanceChild::FrameTitle() const {
    return QString::fromStdString(CPerformanceDoc::LookOf(doc.Setup().chartKind).title);
}

void CPerformanceChild::ShowRunning(bool running) {
    status->setPixmap(StatusLamp(running));
    status->setToolTip(running ? "Running" : "Stopped");
    StateChanged();
}

void CPerformanceChild::RunSetupDialog(CPerformanceSetupDialog& dialog) {
    if (!runSetupDialog(dialog))
        return;
    doc.ApplySetup(dialog.Working());
    RefillSetupList();
}

void CPerformanceChild::OpenSetup() {
    doc.SetSetupName(setupList->currentText().toStdString());
    CPerformanceSetupDialog dialog(doc.Setup(), doc.Board(), files, services.messages, this);
    RunSetupDialog(dialog);
}

void CPerformanceChild::ChooseSetup(const QString& setupName) {
    const std::string name = setupName.toStdString();
    doc.SetSetupName(name);
    PerformanceSetup start = doc.Setup();
    if (name == kNewSetup) {
        // No file holds "<New>": the dialog opens on a fresh setup of the window's chart kind.
        start.Reset();
        start.SetChartKind(doc.Setup().chartKind);
        start.setupName = name;
        CPerformanceSetupDialog dialog(start, doc.Board(), files, services.messages, this);
        RunSetupDialog(dialog);
        return;
    }
    CPerformanceSetupDialog dialog(start, doc.Board(), files, services.messages, this);
    if (!dialog.LoadSetup(name)) {
        services.messages.Show(platform::Format("Error loading performance setup %s.", name.c_str()));
        return;
    }
    RunSetupDialog(dialog);
}

bool CPerformanceChild::Handles(shell::CommandId id) const {
    return id == commands.exportCsv;
}

bool CPerformanceChild::CanRun(shell::CommandId id) const {
    return id == commands.exportCsv && doc.Results().ResultCount() > 0;
}

void CPerformanceChild::Run(shell::CommandId id) {
    if (id != commands.exportCsv)
        return;
    const QString path = askExportPath();
    if (!path.isEmpty())
        doc.ExportCsv(path.toStdString(), services.messages);
}

} // namespace performance::ui
