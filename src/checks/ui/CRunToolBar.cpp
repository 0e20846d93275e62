#include "checks/ui/CRunToolBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace checks::ui {

namespace {

// The status picture: a grey light while stopped, a green one while running.
QPixmap StatusPicture(bool running) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(running ? QColor(0, 190, 0) : QColor(150, 150, 150));
    p.drawEllipse(2, 2, 12, 12);
    return picture;
}

} // namespace

CRunToolBar::CRunToolBar(const QString& what, QWidget* parent)
    : QWidget(parent), start(new QPushButton(QString::fromUtf8("\u25B6"), this)),
      stop(new QPushButton(QString::fromUtf8("\u25A0"), this)), status(new QLabel(this)) {
    start->setObjectName("start");
    start->setToolTip("Start " + what);
    stop->setObjectName("stop");
    stop->setToolTip("Stop " + what);
    status->setObjectName("status");
    for (QPushButton* b : {start, stop})
        b->setFixedSize(28, 24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 10, 2);
    row->addStretch(1);
    row->addWidget(start);
    row->addWidget(stop);
    row->addWidget(status);
    ShowRunning(false);
    connect(start, &QPushButton::clicked, this, &CRunToolBar::StartClicked);
    connect(stop, &QPushButton::clicked, this, &CRunToolBar::StopClicked);
}

void CRunToolBar::ShowRunning(bool on) {
    running = on;
    status->setPixmap(StatusPicture(on));
    status->setToolTip(on ? "Running" : "Stopped");
}

} // namespace checks::ui
