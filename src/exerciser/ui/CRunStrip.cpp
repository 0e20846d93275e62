#include "exerciser/ui/CRunStrip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace exerciser::ui {

namespace {

constexpr int kIcon = 40;

QIcon GoIcon() {
    QPixmap picture(kIcon, kIcon);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 160, 0));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(2, 2, kIcon - 4, kIcon - 4);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, "Go");
    return QIcon(picture);
}

QIcon StopIcon() {
    QPixmap picture(kIcon, kIcon);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF octagon;
    const double r = kIcon / 2.0 - 2, c = kIcon / 2.0;
    for (int i = 0; i < 8; ++i) {
        const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(c + r * std::cos(angle), c + r * std::sin(angle));
    }
    p.setBrush(QColor(200, 0, 0));
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(octagon);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, "Stop");
    return QIcon(picture);
}

QToolButton* Button(const QIcon& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(kIcon, kIcon));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace

CRunStrip::CRunStrip(QWidget* parent)
    : QWidget(parent), go(Button(GoIcon(), "Go", this)), stop(Button(StopIcon(), "Stop", this)),
      indicator(new QLabel(this)) {
    indicator->setFixedSize(60, 18);
    indicator->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(go);
    row->addWidget(stop);
    row->addSpacing(12);
    row->addWidget(indicator);
    row->addStretch();
    SetActive(false);
}

void CRunStrip::SetActive(bool on) {
    active = on;
    indicator->setText(on ? "ACTIVE" : "IDLE");
    indicator->setStyleSheet(on ? "background: #00C000; color: black; font-weight: bold;"
                                : "background: #FFFF00; color: black; font-weight: bold;");
}

} // namespace exerciser::ui
