#pragma once

#include "config/CConfigDoc.h"
#include "config/ui/ConfigWindowServices.h"
#include "platform/ui/DocumentFrame.h"

namespace config::ui {

class CConfigView;

// The Configuration Space window: 620 by 525 pixels, titled "Configuration Space", no tool strip.
class CConfigChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CConfigChild(CConfigDoc& doc, const ConfigWindowServices& services, QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Configuration Space"; }
    CConfigView* View() const { return view; }

private:
    CConfigView* view;
};

} // namespace config::ui
