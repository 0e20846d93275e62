#include "checks/ui/CAnomalyDetectionChild.h"

#include "checks/ui/CAnomalyDetectionView.h"
#include "checks/ui/CRunToolBar.h"

#include <QVBoxLayout>

namespace checks::ui {

CAnomalyDetectionChild::CAnomalyDetectionChild(CAnomalyDetectionDoc& doc,
                                               const ChecksWindowServices& services, QWidget* parent)
    : DocumentFrame(doc, parent) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar = new CRunToolBar("detection", body);
    view = new CAnomalyDetectionView(doc, services, *this, body);
    layout->addWidget(toolBar);
    layout->addWidget(view, 1);
    setWidget(body);
    resize(760, 520);
    connect(toolBar, &CRunToolBar::StartClicked, view, &CAnomalyDetectionView::StartDetection);
    connect(toolBar, &CRunToolBar::StopClicked, view, &CAnomalyDetectionView::StopDetection);
    connect(view, &CAnomalyDetectionView::RunningChanged, toolBar, &CRunToolBar::ShowRunning);
    RefreshTitle();
}

} // namespace checks::ui
