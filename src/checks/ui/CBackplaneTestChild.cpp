#include "checks/ui/CBackplaneTestChild.h"

#include "checks/ui/CBackplaneTestView.h"
#include "checks/ui/CRunToolBar.h"

#include <QVBoxLayout>

namespace checks::ui {

CBackplaneTestChild::CBackplaneTestChild(CBackplaneTestDoc& doc, const ChecksWindowServices& services,
                                         QWidget* parent)
    : DocumentFrame(doc, parent) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar = new CRunToolBar("test", body);
    view = new CBackplaneTestView(doc, services, *this, body);
    layout->addWidget(toolBar);
    layout->addWidget(view, 1);
    setWidget(body);
    resize(760, 520);
    connect(toolBar, &CRunToolBar::StartClicked, view, &CBackplaneTestView::StartTest);
    connect(toolBar, &CRunToolBar::StopClicked, view, &CBackplaneTestView::StopTest);
    connect(view, &CBackplaneTestView::RunningChanged, toolBar, &CRunToolBar::ShowRunning);
    RefreshTitle();
}

} // namespace checks::ui
