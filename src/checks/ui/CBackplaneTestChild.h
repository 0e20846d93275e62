#pragma once

#include "checks/CBackplaneTestDoc.h"
#include "checks/ui/ChecksWindowServices.h"
#include "platform/ui/DocumentFrame.h"

namespace checks::ui {

class CBackplaneTestView;
class CRunToolBar;

// The backplane test window: its tool bar (start, stop, status) above the view.
class CBackplaneTestChild : public platform::ui::DocumentFrame {
    Q_OBJECT
public:
    CBackplaneTestChild(CBackplaneTestDoc& doc, const ChecksWindowServices& services,
                        QWidget* parent = nullptr);

    QString FrameTitle() const override { return "Backplane Test"; }
    CBackplaneTestView* View() const { return view; }
    CRunToolBar* ToolBar() const { return toolBar; }

private:
    CRunToolBar* toolBar;
    CBackplaneTestView* view;
};

} // namespace checks::ui
