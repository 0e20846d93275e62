/*
 * Lets the user choose between two radio buttons that stand for one integer setting. The
 * constructor reads it, taking 0 or a missing value as switching the existing window and anything
 * else as opening a new one, and accept writes it back.
 */
#include "shell/ui/CNewTraceWindowDialog.h"

#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace shell::ui {

namespace keys = platform::keys;

CNewTraceWindowDialog::CNewTraceWindowDialog(platform::Profile& profile, QWidget* parent)
    : QDialog(parent), profile(profile) {
    setWindowTitle("New Trace Window");
    // Both buttons have the same parent, so Qt keeps them exclusive.
    switchExisting = new QRadioButton("Switch existing window", this);
    openNew = new QRadioButton("Open new window", this);
    (profile.GetInt(keys::kSetup, keys::kNewTraceWindow, 0) != 0 ? openNew : switchExisting)
        ->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(switchExisting);
    layout->addWidget(openNew);
    layout->addWidget(buttons);
    InstallHelpKey(this, help::kNewTraceWindow);
}

// Reached by OK only; Cancel goes to reject and leaves the setting as it was.
void CNewTraceWindowDialog::accept() {
    profile.SetInt(keys::kSetup, keys::kNewTraceWindow, openNew->isChecked() ? 1 : 0);
    QDialog::accept();
}

} // namespace shell::ui
