#pragma once

#include "exerciser/CTargetDoc.h"
#include "exerciser/ui/ExerciserWindowServices.h"
#include "platform/ui/DocumentFrame.h"

namespace exerciser::ui {

class CTargetView;
class CRunStrip;

// A Target window: the Go and Stop strip with the run indicator over the view. Titled "Target", 600 by
// 400 pixels at first.
class CTargetChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CTargetChild(CTargetDoc& doc, const ExerciserWindowServices& services, QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Target"; }
    CTargetView* View() const { return view; }
    CRunStrip* Strip() const { return strip; }

private:
    CRunStrip* strip;
    CTargetView* view;
};

} // namespace exerciser::ui
