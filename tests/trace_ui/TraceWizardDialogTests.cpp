// The setup wizard's dialog: its controls on PCI and VME boards, the one-choice rows, a refused field,
// and the Trace Setup dialog that opens it and shows what it built.

#include "TraceUiFixture.h"

#include "trace/TraceWizard.h"
#include "trace/ui/CTraceSetupDialog.h"
#include "trace/ui/CTraceWizardDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

using trace::ui::CTraceWizardDialog;

QStringList Names(QButtonGroup* group) {
    QStringList names;
    for (QAbstractButton* button : group->buttons())
        names << button->text();
    return names;
}

class WizardDialogTest : public traceui::TraceUiTest {};

TEST_F(WizardDialogTest, PciControlsAndPresets) {
    trace::TraceSetup setup;
    CTraceWizardDialog dialog(setup, catalogs, traceui::kPci32, messages);
    EXPECT_EQ(dialog.windowTitle(), "Setup WIzard - Trace");
    for (int group : {0, 1}) {
        EXPECT_EQ(Names(dialog.CycleButtons(group)), (QStringList{"Memory", "I/O", "Configuration", "All"}));
        EXPECT_EQ(Names(dialog.DirectionButtons(group)), (QStringList{"Read", "Write", "Both"}));
        EXPECT_EQ(dialog.CycleButtons(group)->checkedButton()->text(), "All");
        EXPECT_EQ(dialog.DirectionButtons(group)->checkedButton()->text(), "Both");
    }
    bool hint = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        hint |= label->text() == "You can specify an address or data range as follows: 100 to 200";
    EXPECT_TRUE(hint);
    // Checking one button of a row unchecks the others.
    dialog.CycleButtons(0)->button(0)->click();
    EXPECT_FALSE(dialog.CycleButtons(0)->button(3)->isChecked());
    EXPECT_EQ(dialog.Answers().trigger.cycle, trace::WizardCycle::Memory);
    EXPECT_EQ(dialog.Answers().store.cycle, trace::WizardCycle::All);
}

TEST_F(WizardDialogTest, VmeOffersMemoryCyclesOnly) {
    const analyzer::BoardCapabilities vme{analyzer::kHarrier, false, analyzer::kVme, 0};
    signals::SignalCatalogs vmeCatalogs;
    vmeCatalogs.BuildCatalogs(vme);
    trace::TraceSetup setup;
    CTraceWizardDialog dialog(setup, vmeCatalogs, vme, messages);
    EXPECT_EQ(Names(dialog.CycleButtons(1)), QStringList{"Memory"});
    EXPECT_TRUE(dialog.CycleButtons(1)->button(0)->isChecked());
    EXPECT_EQ(Names(dialog.DirectionButtons(1)), (QStringList{"Read", "Write", "Interrupt", "All"}));
    EXPECT_EQ(dialog.DirectionButtons(1)->checkedButton()->text(), "All");
}

TEST_F(WizardDialogTest, ARefusedFieldKeepsTheDialogOpenAndTheSetup) {
    trace::TraceSetup setup;
    setup.Reset(catalogs, traceui::kPci32);
    setup.SetName("mine");
    CTraceWizardDialog dialog(setup, catalogs, traceui::kPci32, messages);
    dialog.DataEdit(1)->setText("1g to 20");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Invalid value string '1g to 20'."});
    EXPECT_EQ(setup.Name(), "mine");

    dialog.DataEdit(1)->setText("");
    dialog.CycleButtons(0)->button(0)->click();
    dialog.DirectionButtons(0)->button(1)->click();
    dialog.AddressEdit(0)->setText("100 to 200");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setup.Name(), "");
    EXPECT_EQ(trace::ExpressionText(setup.Level(0).ifCondition), "E1.E2");
}

TEST_F(WizardDialogTest, TheSetupDialogShowsWhatTheWizardBuilt) {
    trace::CVantorDoc& doc = MakeDoc(10, 9);
    trace::ui::CTraceSetupDialog dialog(doc, services, "");
    auto* wizard = dialog.findChild<QPushButton*>("wizard");
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isEnabled());
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<CTraceWizardDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->CycleButtons(0)->button(0)->click();
        w->DirectionButtons(0)->button(1)->click();
        w->AddressEdit(0)->setText("1000");
        w->DataEdit(0)->setText("12345678");
        w->accept();
    });
    QTest::mouseClick(wizard, Qt::LeftButton);
    EXPECT_EQ(dialog.LevelButton(0, 0)->text(), "E1");
    EXPECT_EQ(dialog.LevelButton(0, 2)->text(), "Goto L2");
    EXPECT_EQ(dialog.LevelButton(1, 0)->text(), "E3");
    EXPECT_EQ(dialog.LevelButton(1, 2)->text(), "Goto L2, Trigger");
    EXPECT_EQ(dialog.LevelButton(1, 3)->text(), "E5");
    EXPECT_TRUE(dialog.Modified());
}

} // namespace
