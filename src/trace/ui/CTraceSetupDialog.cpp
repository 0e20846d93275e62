#include "trace/ui/CTraceSetupDialog.h"

#include "display/ui/PatternPane.h"
#include "link/BoardModel.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceSetupFile.h"
#include "trace/ui/COccurrenceCountDialog.h"
#include "trace/ui/CTraceConditionDialog.h"
#include "trace/ui/CTraceExpressionDialog.h"
#include "trace/ui/CTraceWizardDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <filesystem>

namespace trace::ui {

CTraceSetupDialog::CTraceSetupDialog(CVantorDoc& document, const TraceWindowServices& windowServices,
                                     std::string setupPath, QWidget* parent)
    : QDialog(parent), doc(document), services(windowServices), path(std::move(setupPath)),
      backup(document.Setup()), nameEdit(new QLineEdit(this)), descriptionEdit(new QLineEdit(this)),
      clockList(new QComboBox(this)), triggerList(new QComboBox(this)), powerZoomList(new QComboBox(this)),
      statusBox(new QCheckBox("Trace Status", this)) {
    setWindowTitle("Trace Setup");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    form->addRow("Name", nameEdit);
    form->addRow("Description", descriptionEdit);
    form->addRow("Sample Clock", clockList);
    form->addRow("Trigger Position", triggerList);
    form->addRow("Power Zoom Sample Clock", powerZoomList);
    top->addLayout(form, 1);
    auto* files = new QVBoxLayout;
    auto* open = new QPushButton("&Open", this);
    auto* save = new QPushButton("&Save", this);
    auto* remove = new QPushButton("&Delete", this);
    files->addWidget(open);
    files->addWidget(save);
    files->addWidget(remove);
    auto* wizard = new QPushButton("Setup &Wizard", this);
    wizard->setObjectName("wizard");
    files->addWidget(wizard);
    tryButton = new QPushButton("&Try on Saved Trace...", this);
    connect(tryButton, &QPushButton::clicked, this, [this] { Q_EMIT TryOnSavedTrace(); });
    files->addWidget(tryButton);
    files->addWidget(statusBox);
    files->addStretch();
    top->addLayout(files);
    layout->addLayout(top);

    for (int c = 1; c < kClockCodeCount; ++c)
        clockList->addItem(QString::fromStdString(ClockName(c)), c);
    for (int c = 1; c < kTriggerPositionCodeCount; ++c)
        triggerList->addItem(QString::fromStdString(TriggerPositionName(c)), c);
    for (int c = 1; c < kPowerZoomClockCodeCount; ++c)
        powerZoomList->addItem(QString::fromStdString(PowerZoomClockName(c)), c);
    powerZoomList->setEnabled(TraceSetup::CanChoosePowerZoomClock(doc.Context().board));

    auto* events = new QGroupBox("Events", this);
    auto* eventLayout = new QVBoxLayout(events);
    auto* pattern =
        new display::ui::PatternPane(doc.Setup().Events(), "EVENT", "E%1:", doc.Setup().EventCount(), events);
    connect(pattern, &display::ui::PatternPane::Edited, this, [this] { modified = true; });
    display::ui::SignalMenu::Context menuContext;
    menuContext.catalogs = &services.catalogs;
    menuContext.messages = &services.messages;
    menuContext.numSamples =
        doc.Setup().Events().Empty() ? TraceSetup::kMaxEvents : doc.Setup().Events()[0].NumSamples();
    pattern->SetMenuContext(menuContext, doc.Context().board.IsVmeFamily());
    eventSummary = pattern;
    // The grid is as wide as its columns; a horizontal bar scrolls it.
    auto* eventScroll = new QScrollArea(events);
    pattern->resize(pattern->sizeHint());
    eventScroll->setWidget(pattern);
    eventScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eventScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eventScroll->setMinimumHeight(pattern->height() +
                                  eventScroll->horizontalScrollBar()->sizeHint().height() + 4);
    eventLayout->addWidget(eventScroll);
    layout->addWidget(events, 1);

    auto* control = new QGroupBox("Trace Control", this);
    auto* controlLayout = new QVBoxLayout(control);
    auto* scroll = new QScrollArea(control);
    auto* rows = new QWidget(scroll);
    auto* grid = new QGridLayout(rows);
    for (int level = 0; level < TraceSetup::kTraceLevels; ++level) {
        const int r = level * 2;
        grid->addWidget(new QLabel(QString("L%1:").arg(level + 1), rows), r, 0);
        grid->addWidget(new QLabel("IF", rows), r, 1);
        grid->addWidget(new QLabel("OCCURS", rows), r, 3);
        grid->addWidget(new QLabel("THEN", rows), r, 5);
        grid->addWidget(new QLabel("STORE", rows), r + 1, 1);
        grid->addWidget(new QLabel("ELSE", rows), r + 1, 5);
        const int columns[5][2] = {{r, 2}, {r, 4}, {r, 6}, {r + 1, 2}, {r + 1, 6}};
        for (int which = 0; which < 5; ++which) {
            auto* b = new QPushButton(rows);
            b->setMinimumWidth(which == 1 ? 60 : 120);
            levelButtons[static_cast<std::size_t>(level)][static_cast<std::size_t>(which)] = b;
            grid->addWidget(b, columns[which][0], columns[which][1]);
            connect(b, &QPushButton::clicked, this, [this, level, which] { EditLevel(level, which); });
        }
    }
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    controlLayout->addWidget(scroll);
    layout->addWidget(control, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTraceSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTraceSetupDialog::reject);
    layout->addWidget(buttons);

    connect(open, &QPushButton::clicked, this, &CTraceSetupDialog::OpenFile);
    connect(wizard, &QPushButton::clicked, this, &CTraceSetupDialog::RunWizard);
    connect(save, &QPushButton::clicked, this, &CTraceSetupDialog::SaveFile);
    connect(remove, &QPushButton::clicked, this, &CTraceSetupDialog::DeleteFile);
    connect(clockList, &QComboBox::activated, this, [this] {
        modified = true;
        doc.Setup().SetClock(clockList->currentData().toInt());
        if (doc.Setup().ApplyClockRule(doc.Context().board,
                                       analyzer::ModelName(doc.Context().board.ModelId()), services.messages))
            clockList->setCurrentIndex(clockList->findData(doc.Setup().Clock()));
    });
    statusBox->setChecked(
        services.profile.GetInt(platform::keys::kDisplay, platform::keys::kShowTraceStatus, 0) != 0);
    RefreshControls();
    resize(760, 640);
}

QPushButton* CTraceSetupDialog::LevelButton(int level, int which) const {
    return levelButtons.at(static_cast<std::size_t>(level)).at(static_cast<std::size_t>(which));
}

// Overwrites whatever was typed but not yet taken by TakeFields(). Setting the list indexes here
// does not count as an edit.
void CTraceSetupDialog::RefreshControls() {
    const TraceSetup& setup = doc.Setup();
    nameEdit->setText(QString::fromStdString(setup.Name()));
    descriptionEdit->setText(QString::fromStdString(setup.Description()));
    clockList->setCurrentIndex(clockList->findData(setup.Clock()));
    triggerList->setCurrentIndex(triggerList->findData(setup.TriggerPosition()));
    powerZoomList->setCurrentIndex(powerZoomList->findData(setup.PowerZoomClock()));
    for (int level = 0; level < TraceSetup::kTraceLevels; ++level)
        RefreshLevel(level);
    // The grid is kept under a more general pointer type, so it has to be cast back before it can
    // be refreshed.
    if (auto* pattern = qobject_cast<display::ui::PatternPane*>(eventSummary))
        pattern->Refresh();
}

void CTraceSetupDialog::RefreshLevel(int level) {
    const TraceLevel& l = doc.Setup().Level(level);
    auto& b = levelButtons[static_cast<std::size_t>(level)];
    b[0]->setText(QString::fromStdString(ExpressionText(l.ifCondition)));
    b[1]->setText(QString::number(l.occurs));
    b[2]->setText(QString::fromStdString(ActionText(l.thenGoto, l.thenTrigger)));
    b[3]->setText(QString::fromStdString(ExpressionText(l.storeCondition)));
    b[4]->setText(QString::fromStdString(ActionText(l.elseGoto, l.elseTrigger)));
}

// Opens the dialog that fits the button: an expression for 0 and 3, a count for 1, an action for 2
// and 4. The references point into the document's setup, so an accepted value takes effect there
// at once. Cancel returns before anything is written or marked; OK marks the setup modified even
// if the value is the same.
void CTraceSetupDialog::EditLevel(int level, int which) {
    TraceLevel& l = doc.Setup().Level(level);
    if (which == 0 || which == 3) {
        EventExpression& e = which == 0 ? l.ifCondition : l.storeCondition;
        CTraceExpressionDialog dialog(e, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        e = dialog.Value();
    } else if (which == 1) {
        COccurrenceCountDialog dialog(static_cast<long>(l.occurs), TraceLevel::kMaxOccurs, services.messages,
                                      this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        l.occurs = static_cast<std::uint32_t>(dialog.Value());
    } else {
        std::int32_t& go = which == 2 ? l.thenGoto : l.elseGoto;
        std::int32_t& trig = which == 2 ? l.thenTrigger : l.elseTrigger;
        CTraceConditionDialog dialog(go, trig, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        go = dialog.GotoLevel();
        trig = dialog.Trigger();
    }
    modified = true;
    RefreshLevel(level);
}

// Copies the general fields into the document's setup. SaveFile() and accept() call it first thing
// or just before closing, as text typed in the name and description is not stored anywhere else
// until then.
void CTraceSetupDialog::TakeFields() {
    TraceSetup& setup = doc.Setup();
    setup.SetName(nameEdit->text().toStdString());
    setup.SetDescription(descriptionEdit->text().toStdString());
    setup.SetClock(clockList->currentData().toInt());
    setup.SetTriggerPosition(triggerList->currentData().toInt());
    setup.SetPowerZoomClock(powerZoomList->currentData().toInt());
}

void CTraceSetupDialog::OpenFile() {
    const QString dir = QString::fromStdString(
        services.profile.GetString(platform::keys::kSetup, platform::keys::kLastSetupDir, ""));
    const QString file = QFileDialog::getOpenFileName(this, "Open Trace Setup", dir, "Setups (*.tsp)");
    if (file.isEmpty())
        return;
    // The copy is taken before the clock rule runs, so fileSetup holds what was loaded, even where
    // the rule then alters the document's setup.
    if (TraceSetupFile::LoadSetupFile(doc.Setup(), file.toStdString(), services.catalogs, services.messages))
        fileSetup = doc.Setup();
    doc.Setup().ApplyClockRule(doc.Context().board, analyzer::ModelName(doc.Context().board.ModelId()),
                               services.messages);
    path = file.toStdString();
    modified = true;
    // The load bypassed the widgets, so all of them, with the levels and the grid, are filled
    // again from the setup.
    RefreshControls();
}

void CTraceSetupDialog::RunWizard() {
    CTraceWizardDialog dialog(doc.Setup(), services.catalogs, doc.Context().board, services.messages, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    modified = true;
    RefreshControls();
}

// Takes the typed fields first so that they are part of what is saved. Without a path the setup's
// name is proposed as the file name. Cancelling the file picker writes no file, but the fields
// have been taken by then.
void CTraceSetupDialog::SaveFile() {
    TakeFields();
    const QString proposed = QString::fromStdString(path.empty() ? doc.Setup().Name() : path);
    QString file = QFileDialog::getSaveFileName(this, "Save Trace Setup", proposed, "Setups (*.tsp)");
    if (file.isEmpty())
        return;
    // Only a name without any suffix gets the extension: "run" becomes "run.tsp", while "run.1"
    // counts as having the suffix "1" and stays.
    if (QFileInfo(file).suffix().isEmpty())
        file += ".tsp";
    // The setup takes its name from the file before saving, so the file holds the new name. Only
    // the last suffix is dropped: "a.b.tsp" gives "a.b".
    doc.Setup().SetName(QFileInfo(file).completeBaseName().toStdString());
    nameEdit->setText(QString::fromStdString(doc.Setup().Name()));
    if (TraceSetupFile::SaveSetupFile(doc.Setup(), file.toStdString(), services.messages))
        fileSetup = doc.Setup();
    path = file.toStdString();
    modified = true;
}

// Uses an open-file picker to choose what to delete and asks before removing it. The setup being
// edited stays as it is.
void CTraceSetupDialog::DeleteFile() {
    const QString dir = QString::fromStdString(
        services.profile.GetString(platform::keys::kSetup, platform::keys::kLastSetupDir, ""));
    const QString file = QFileDialog::getOpenFileName(this, "Delete Trace Setup", dir, "Setups (*.tsp)");
    if (file.isEmpty())
        return;
    if (!services.messages.AskYesNo(platform::Format("Delete setup file %s?", file.toStdString().c_str())))
        return;
    std::error_code ec;
    // The overload with an error code is used so that a failed removal does not throw out of this
    // slot.
    std::filesystem::remove(file.toStdString(), ec);
    // The profile entry is emptied when its text equals the chosen path exactly, so that it no
    // longer names that file.
    if (services.profile.GetString(platform::keys::kSetup, platform::keys::kLastSetupFile, "") ==
        file.toStdString())
        services.profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupFile, "");
}

// A modified setup is stored only if SetupChangeRefusal() returns an empty text; otherwise its
// text is shown and the dialog stays open with the edits in place. An unmodified one skips that
// check.
void CTraceSetupDialog::accept() {
    if (modified) {
        const std::string refusal =
            SetupChangeRefusal(doc.IsRealTime(), doc.IsRealTime() && doc.Upload().IsCaptureActive());
        if (!refusal.empty()) {
            services.messages.Show(refusal);
            return;
        }
    }
    TakeFields();
    // Written only on this path, so Cancel leaves the profile's status setting as it was.
    services.profile.SetInt(platform::keys::kDisplay, platform::keys::kShowTraceStatus,
                            statusBox->isChecked() ? 1 : 0);
    QDialog::accept();
}

// Puts the whole setup back in one assignment, including changes from opened files. Files saved or
// deleted meanwhile are not undone.
void CTraceSetupDialog::reject() {
    doc.Setup() = backup;
    QDialog::reject();
}

} // namespace trace::ui
