#include "exerciser/ui/CTargetChild.h"

#include "exerciser/ui/CRunStrip.h"
#include "exerciser/ui/CTargetView.h"

#include <QVBoxLayout>

namespace exerciser::ui {

CTargetChild::CTargetChild(CTargetDoc& doc, const ExerciserWindowServices& services, QWidget* parent)
    : DocumentFrame(doc, parent) {
    auto* body = new QWidget;
    strip = new CRunStrip(body);
    view = new CTargetView(doc, services, body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(view, 1);
    setWidget(body);
    connect(strip->Go(), &QToolButton::clicked, view, &CTargetView::Go);
    connect(strip->Stop(), &QToolButton::clicked, view, &CTargetView::Stop);
    connect(view, &CTargetView::RunStateChanged, strip, &CRunStrip::SetActive);
    connect(view, &CTargetView::CloseRequested, this, &QWidget::close);
    resize(600, 400);
    RefreshTitle();
}

} // namespace exerciser::ui
