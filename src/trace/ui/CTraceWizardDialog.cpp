#include "trace/ui/CTraceWizardDialog.h"

#include "platform/MessageSink.h"
#include "shell/ui/HelpPages.h"
#include "trace/TraceSetup.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace trace::ui {

namespace {

// A row of buttons of which one is checked; each button's id is its position.
QWidget* ButtonRow(const QStringList& names, const std::vector<int>& ids, int checked, QButtonGroup*& group,
                   QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    group = new QButtonGroup(row);
    group->setExclusive(true);
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new QRadioButton(names[i], row);
        group->addButton(button, ids[static_cast<std::size_t>(i)]);
        button->setChecked(ids[static_cast<std::size_t>(i)] == checked);
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

} // namespace

CTraceWizardDialog::CTraceWizardDialog(TraceSetup& target, const signals::SignalCatalogs& signalCatalogs,
                                       const analyzer::BoardCapabilities& caps, platform::MessageSink& sink,
                                       QWidget* parent)
    : QDialog(parent), setup(target), catalogs(signalCatalogs), board(caps), messages(sink) {
    setWindowTitle("Setup WIzard - Trace");
    const WizardAnswers preset = DefaultWizardAnswers(board);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGroup("What do you want to trigger on?", preset.trigger, groups[0]));
    layout->addWidget(MakeGroup("What do you want to store?", preset.store, groups[1]));
    layout->addWidget(new QLabel("You can specify an address or data range as follows: 100 to 200", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTraceWizardDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    shell::ui::InstallHelpKey(this, "trace-wizard.html");
}

QWidget* CTraceWizardDialog::MakeGroup(const QString& title, const WizardAnswer& preset, Group& group) {
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    // VME boards offer memory cycles only.
    if (board.IsVmeFamily()) {
        form->addRow("Cycle", ButtonRow({"Memory"}, {0}, static_cast<int>(preset.cycle), group.cycle, box));
        form->addRow("Direction", ButtonRow({"Read", "Write", "Interrupt", "All"}, {0, 1, 2, 3},
                                            preset.direction, group.direction, box));
    } else {
        form->addRow("Cycle", ButtonRow({"Memory", "I/O", "Configuration", "All"}, {0, 1, 2, 3},
                                        static_cast<int>(preset.cycle), group.cycle, box));
        form->addRow("Direction",
                     ButtonRow({"Read", "Write", "Both"}, {0, 1, 2}, preset.direction, group.direction, box));
    }
    group.address = new QLineEdit(box);
    group.data = new QLineEdit(box);
    form->addRow("Address", group.address);
    form->addRow("Data", group.data);
    return box;
}

WizardAnswers CTraceWizardDialog::Answers() const {
    auto read = [](const Group& group) {
        WizardAnswer answer;
        answer.cycle = static_cast<WizardCycle>(std::max(0, group.cycle->checkedId()));
        answer.direction = std::max(0, group.direction->checkedId());
        answer.address = group.address->text().toStdString();
        answer.data = group.data->text().toStdString();
        return answer;
    };
    return {read(groups[0]), read(groups[1])};
}

void CTraceWizardDialog::accept() {
    if (!BuildWizardSetup(setup, Answers(), catalogs, board, messages))
        return;
    QDialog::accept();
}

} // namespace trace::ui
