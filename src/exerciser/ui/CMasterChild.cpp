#include "exerciser/ui/CMasterChild.h"

#include "exerciser/ui/CMasterView.h"
#include "exerciser/ui/CRunStrip.h"

#include <QVBoxLayout>

namespace exerciser::ui {

CMasterChild::CMasterChild(CMasterDoc& doc, const ExerciserWindowServices& services, QWidget* parent)
    : DocumentFrame(doc, parent) {
    auto* body = new QWidget;
    strip = new CRunStrip(body);
    view = new CMasterView(doc, services, body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(view, 1);
    setWidget(body);
    connect(strip->Go(), &QToolButton::clicked, view, &CMasterView::Go);
    connect(strip->Stop(), &QToolButton::clicked, view, &CMasterView::Stop);
    connect(view, &CMasterView::RunStateChanged, strip, &CRunStrip::SetActive);
    connect(view, &CMasterView::CloseRequested, this, &QWidget::close);
    resize(doc.Board().IsPciXMode() ? 840 : 600, 520);
    RefreshTitle();
}

} // namespace exerciser::ui
