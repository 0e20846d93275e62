#include "config/ui/CConfigChild.h"

#include "config/ui/CConfigView.h"
#include "shell/ui/HelpPages.h"

namespace config::ui {

CConfigChild::CConfigChild(CConfigDoc& doc, const ConfigWindowServices& services, QWidget* parent)
    : DocumentFrame(doc, parent), view(new CConfigView(doc, services)) {
    setWidget(view);
    resize(620, 525);
    RefreshTitle();
    shell::ui::InstallHelpKey(this, "config.html");
    connect(view, &CConfigView::CloseRequested, this, [this] { close(); });
}

} // namespace config::ui
