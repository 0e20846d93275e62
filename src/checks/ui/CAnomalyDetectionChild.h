#pragma once

#include "checks/CAnomalyDetectionDoc.h"
#include "checks/ui/ChecksWindowServices.h"
#include "platform/ui/DocumentFrame.h"

namespace checks::ui {

class CAnomalyDetectionView;
class CRunToolBar;

// The anomaly detection window: its tool bar (start, stop, status) above the view.
class CAnomalyDetectionChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CAnomalyDetectionChild(CAnomalyDetectionDoc& doc, const ChecksWindowServices& services,
                           QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Anomaly Detection"; }
    CAnomalyDetectionView* View() const { return view; }
    CRunToolBar* ToolBar() const { return toolBar; }

private:
    CRunToolBar* toolBar;
    CAnomalyDetectionView* view;
};

} // namespace checks::ui
