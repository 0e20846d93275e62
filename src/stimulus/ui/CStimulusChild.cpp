#include "stimulus/ui/CStimulusChild.h"

#include "shell/ui/HelpPages.h"
#include "shell/ui/ToolIcons.h"
#include "stimulus/ui/CStimulusView.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace stimulus::ui {

namespace {

// Room for the fifteen rows' columns and most of both pattern grids.
const QSize kFirstSize(900, 700);

// The state picture: a lamp, grey while idle and green while the program runs.
QPixmap StatePixmap(bool running) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(running ? QColor(0, 200, 0) : QColor(160, 160, 160));
    painter.drawEllipse(2, 2, 16, 16);
    return pixmap;
}

} // namespace

CStimulusChild::CStimulusChild(CStimulusDoc& document, const StimulusWindowServices& windowServices,
                               QWidget* parent)
    : DocumentFrame(document, parent), doc(document), services(windowServices),
      run(services.link, services.messages), view(new CStimulusView(document, services)),
      startButton(new QPushButton("Start")), stopButton(new QPushButton("Stop")), statePicture(new QLabel),
      stateText(new QLabel) {
    askPath = [this](bool save) {
        const QString filter = "Stimulus(*.stm)";
        const QString path = save ? QFileDialog::getSaveFileName(this, "Save Stimulus", {}, filter)
                                  : QFileDialog::getOpenFileName(this, "Open Stimulus", {}, filter);
        return path.toStdString();
    };

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* bar = new QHBoxLayout;
    auto* open = new QPushButton(shell::ui::ToolIcon("open"), "Open");
    auto* save = new QPushButton(shell::ui::ToolIcon("save"), "Save");
    open->setObjectName("open");
    save->setObjectName("save");
    startButton->setObjectName("start");
    stopButton->setObjectName("stop");
    statePicture->setObjectName("state");
    for (QWidget* w : {static_cast<QWidget*>(open), static_cast<QWidget*>(save),
                       static_cast<QWidget*>(startButton), static_cast<QWidget*>(stopButton)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(statePicture);
    bar->addWidget(stateText);
    bar->addStretch();
    layout->addLayout(bar);
    auto* scroll = new QScrollArea;
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    setWidget(body);
    resize(kFirstSize);

    timer.setInterval(StimulusRun::kPollMs);
    connect(&timer, &QTimer::timeout, this, &CStimulusChild::PollStatus);
    connect(startButton, &QPushButton::clicked, this, &CStimulusChild::StartStimulus);
    connect(stopButton, &QPushButton::clicked, this, &CStimulusChild::StopStimulus);
    connect(open, &QPushButton::clicked, this, &CStimulusChild::OpenFile);
    connect(save, &QPushButton::clicked, this, &CStimulusChild::SaveFile);
    run.SetStateListener([this](bool running) { ShowState(running); });
    ShowState(false);
    shell::ui::InstallHelpKey(this, "stimulus-window.html");
}

void CStimulusChild::FitInto(const QWidget& area) {
    if (!area.isVisible())
        return;
    constexpr int kSmallest = 200;
    resize(std::max(kSmallest, std::min(kFirstSize.width(), area.width())),
           std::max(kSmallest, std::min(kFirstSize.height(), area.height())));
}

CStimulusChild::~CStimulusChild() {
    timer.stop();
}

void CStimulusChild::closeEvent(QCloseEvent* event) {
    DocumentFrame::closeEvent(event);
    if (event->isAccepted() && run.Running())
        StopStimulus();
}

void CStimulusChild::StartStimulus() {
    if (run.Running())
        return;
    if (run.Start(doc))
        timer.start();
}

void CStimulusChild::StopStimulus() {
    timer.stop();
    run.Stop();
}

void CStimulusChild::PollStatus() {
    if (!run.Tick())
        timer.stop();
    else
        stateText->setText(QString::fromStdString("Running: " + StimulusStatusText(run.Status())));
}

void CStimulusChild::ShowState(bool running) {
    statePicture->setPixmap(StatePixmap(running));
    statePicture->setToolTip(running ? "Running" : "Idle");
    stateText->setText(running ? "Running" : "Idle");
    startButton->setEnabled(!running);
}

void CStimulusChild::OpenFile() {
    const std::string path = askPath(false);
    if (!path.empty())
        doc.Open(path, services.messages);
    RefreshTitle();
}

void CStimulusChild::SaveFile() {
    const std::string path = askPath(true);
    if (!path.empty())
        SaveDocument(path);
    RefreshTitle();
}

} // namespace stimulus::ui
