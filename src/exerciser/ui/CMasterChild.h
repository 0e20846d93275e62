#pragma once

#include "exerciser/CMasterDoc.h"
#include "exerciser/ui/ExerciserWindowServices.h"
#include "platform/ui/DocumentFrame.h"

namespace exerciser::ui {

class CMasterView;
class CRunStrip;

// A Master window: the Go and Stop strip with the run indicator over the view. Titled "Master"; 600
// pixels wide, 840 in PCI-X mode where the Attribute group shows too.
class CMasterChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CMasterChild(CMasterDoc& doc, const ExerciserWindowServices& services, QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Master"; }
    CMasterView* View() const { return view; }
    CRunStrip* Strip() const { return strip; }

private:
    CRunStrip* strip;
    CMasterView* view;
};

} // namespace exerciser::ui
