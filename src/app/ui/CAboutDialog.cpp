/*
 * Builds the whole dialog in its constructor: an icon and text row above an OK button that closes
 * it through accept. The widgets end up owned by the dialog, so no member has to keep or delete
 * them.
 */
#include "app/ui/CAboutDialog.h"

#include "app/CommandLine.h"
#include "shell/ui/HelpPages.h"
#include "shell/ui/ToolIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app::ui {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Quillon!");
    auto* icon = new QLabel(this);
    icon->setPixmap(shell::ui::ProgramIcon().pixmap(32, 32));
    auto* line = new QLabel(kVersionLine, this);
    line->setObjectName("versionLine");
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    // The stretch of 1 gives spare width to the text.
    row->addWidget(line, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    shell::ui::InstallHelpKey(this, shell::ui::help::kContents);
}

} // namespace app::ui
