// The trace setup dialogs: the expression buttons, the occurrence count, the trace condition, the
// address range and the refusal of a setup change on a saved trace or during a capture.

#include "TraceUiFixture.h"

#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"
#include "trace/ui/CAddressRangeDialog.h"
#include "trace/ui/COccurrenceCountDialog.h"
#include "trace/ui/CSaveTraceDialog.h"
#include "trace/ui/CTraceConditionDialog.h"

#include "trace/ui/CTraceExpressionDialog.h"
#include "trace/ui/CTraceSetupDialog.h"
#include <filesystem>
#include <unistd.h>

#include <QTest>
#include <QTimer>

namespace traceui {
namespace {

using trace::ui::CTraceExpressionDialog;

// Starts from an empty expression and clicks tokens one at a time. After an operand such as E1 the
// operators are offered; after an operator or "~" it is the operands, "~" and "(".
TEST(TraceExpressionDialog, ButtonsFollowTheLastToken) {
    CTraceExpressionDialog dialog(trace::EventExpression::None());
    // Reads the button's state at the moment of the call, so the same lambda serves after every
    // click.
    auto on = [&](int token) { return dialog.TokenButton(token)->isEnabled(); };
    EXPECT_FALSE(dialog.Button("clear")->isEnabled());
    EXPECT_FALSE(dialog.Button("backspace")->isEnabled());
    QTest::mouseClick(dialog.TokenButton(1), Qt::LeftButton);
    EXPECT_EQ(dialog.Text(), "E1");
    for (int t : {trace::kTokenAnd, trace::kTokenOr, trace::kTokenXor})
        EXPECT_TRUE(on(t)) << t;
    // No "(" is open, so ")" is not offered.
    for (int t : {1, 5, 8, static_cast<int>(trace::kTokenNot), static_cast<int>(trace::kTokenOpen),
                  static_cast<int>(trace::kTokenClose)})
        EXPECT_FALSE(on(t)) << t;
    EXPECT_TRUE(dialog.Button("clear")->isEnabled());
    QTest::mouseClick(dialog.TokenButton(trace::kTokenOr), Qt::LeftButton);
    QTest::mouseClick(dialog.TokenButton(trace::kTokenNot), Qt::LeftButton);
    EXPECT_EQ(dialog.Text(), "E1+~");
    // "~" may follow "~", so negations can be stacked, while a binary operator or ")" first needs
    // an operand.
    for (int t : {1, 8, static_cast<int>(trace::kTokenNot), static_cast<int>(trace::kTokenOpen)})
        EXPECT_TRUE(on(t)) << t;
    for (int t : {trace::kTokenAnd, trace::kTokenOr, trace::kTokenXor, trace::kTokenClose})
        EXPECT_FALSE(on(t)) << t;
    // "All" replaces the unfinished "E1+~" instead of being appended to it.
    QTest::mouseClick(dialog.Button("all"), Qt::LeftButton);
    EXPECT_EQ(dialog.Text(), "All");
    // Backspace takes away a whole token, not a character: "All" goes in one step and leaves the
    // empty expression.
    QTest::mouseClick(dialog.Button("backspace"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Value().IsNone());
}

TEST(TraceExpressionDialog, OkTakesOnlyBalancedParentheses) {
    CTraceExpressionDialog dialog(trace::EventExpression::None());
    QPushButton* ok = dialog.OkButton();
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(dialog.TokenButton(trace::kTokenOpen), Qt::LeftButton);
    QTest::mouseClick(dialog.TokenButton(1), Qt::LeftButton);
    EXPECT_EQ(dialog.Text(), "(E1");
    EXPECT_TRUE(dialog.TokenButton(trace::kTokenClose)->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    // Calls accept() directly because a click on the disabled OK button would do nothing. This
    // shows that accept() itself also refuses the open "(".
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    QTest::mouseClick(dialog.TokenButton(trace::kTokenClose), Qt::LeftButton);
    EXPECT_EQ(dialog.Text(), "(E1)");
    EXPECT_FALSE(dialog.TokenButton(trace::kTokenClose)->isEnabled());
    EXPECT_TRUE(ok->isEnabled());

    // An unbalanced expression handed in (from a setup file) is not taken back as it is.
    CTraceExpressionDialog read(trace::ParseExpression("E1)"));
    // Here ")" has no "(" before it, the opposite imbalance to "(E1" above.
    EXPECT_FALSE(read.OkButton()->isEnabled());
    read.accept();
    EXPECT_NE(read.result(), QDialog::Accepted);
}

TEST(OccurrenceCountDialog, RefusesCountsOutsideTheRange) {
    platform::RecordingMessageSink messages;
    trace::ui::COccurrenceCountDialog dialog(5, 65535, messages);
    dialog.Edit()->setText("0");
    dialog.accept();
    // QDialog::Rejected is 0, which is also the result of a dialog that has not been closed, so
    // this shows only that accept() did not go through.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Occurence value must be between 1 and 65535.");
    // The upper limit is inclusive: 65535 is taken where 0 was refused, and the same dialog can be
    // accepted after a refusal.
    dialog.Edit()->setText("65535");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value(), 65535);
}

TEST(TraceConditionDialog, TakesTheLevelAndTheTrigger) {
    trace::ui::CTraceConditionDialog dialog(2, 0);
    // Levels count from 0 in the code and from 1 in the list, so level 2 reads "Goto L3" and row 6
    // below comes back as 6.
    EXPECT_EQ(dialog.Levels()->currentItem()->text(), "Goto L3");
    dialog.Levels()->setCurrentRow(6);
    dialog.TriggerBox()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.GotoLevel(), 6);
    EXPECT_EQ(dialog.Trigger(), 1);
}

TEST(AddressRangeDialog, FieldsFollowEachOther) {
    trace::ui::CAddressRangeDialog dialog;
    dialog.StartEdit()->setText("00001000");
    dialog.EndEdit()->setText("00001FFF");
    // Length counts both ends, in hex: 1FFF - 1000 + 1 = 1000.
    EXPECT_EQ(dialog.LengthEdit()->text(), "00001000");
    // The typed length is hex too: 1000 + 10 - 1 = 100F. Read as decimal ten, it would give 1009.
    dialog.LengthEdit()->setText("10");
    EXPECT_EQ(dialog.EndEdit()->text(), "0000100F");
    // The dialog's own write of End did not rewrite Length.
    EXPECT_EQ(dialog.LengthEdit()->text(), "10");
}

TEST_F(TraceUiTest, SetupOfASavedTraceMayNotChange) {
    trace::CVantorDoc& doc = MakeDoc(10, 9);
    trace::ui::CTraceSetupDialog dialog(doc, services, "");
    EXPECT_EQ(dialog.windowTitle(), "Trace Setup");
    // An unchanged setup closes.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Clears the Accepted left by the first accept(); otherwise the check after the refusal would
    // still see the old result.
    dialog.setResult(0);
    dialog.MarkModified();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Setup of saved trace cannot be modified.");
}

TEST_F(TraceUiTest, SetupDialogShowsTheLevelsAndCancelRestores) {
    trace::CVantorDoc& doc = MakeDoc(10, 9);
    // Must be a copy, not a reference: the dialog writes its edits into the document's setup while
    // it is open, so a reference would change along with it.
    const trace::TraceSetup before = doc.Setup();
    trace::ui::CTraceSetupDialog dialog(doc, services, "");
    EXPECT_EQ(dialog.LevelButton(0, 1)->text(), QString::number(doc.Setup().Level(0).occurs));
    EXPECT_EQ(dialog.LevelButton(0, 2)->text().toStdString(),
              trace::ActionText(doc.Setup().Level(0).thenGoto, doc.Setup().Level(0).thenTrigger));
    // A changed count through the Occurrence Count dialog, then Cancel.
    QTimer::singleShot(0, [] {
        // Runs inside the event loop of the modal count dialog, which is the active modal widget
        // by then.
        auto* count = qobject_cast<trace::ui::COccurrenceCountDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(count, nullptr);
        count->Edit()->setText("77");
        count->accept();
    });
    // The timer has to be set before this click, because the click does not return until the count
    // dialog is closed.
    QTest::mouseClick(dialog.LevelButton(0, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.LevelButton(0, 1)->text(), "77");
    EXPECT_TRUE(dialog.Modified());
    // The new count is already in the document before the setup dialog is accepted, so reject()
    // has to put the old setup back.
    EXPECT_EQ(doc.Setup().Level(0).occurs, 77u);
    dialog.reject();
    EXPECT_TRUE(doc.Setup() == before);
}

TEST_F(TraceUiTest, SetupListOfAFolderWithoutSetupFiles) {
    // Set before the window is made, so that its setup list is filled from this folder.
    profile.SetString("Setup", "LastSetupDir", "/nonexistent-folder");
    auto live = std::make_unique<trace::CVantorDoc>(Context(), true);
    auto& frame = MakeFrame(*live);
    ASSERT_EQ(frame.SetupList()->count(), 1);
    EXPECT_EQ(frame.SetupList()->itemText(0), "<New>");
    EXPECT_EQ(frame.windowTitle(), "Trace - New (State)");
    EXPECT_EQ(frame.StateLabel()->text(), "IDLE");
    EXPECT_EQ(frame.BeforeCounter()->text(), "0000000");
    // The window refers to the local document, which dies at the end of this body, before the
    // fixture's destructor clears the frames. The window therefore has to go first.
    frames.clear();
}

TEST_F(TraceUiTest, SaveTraceDialogChecksTheRangeAndWritesIt) {
    // Gives 10 + 19 + 1 = 30 samples, numbered -10 to 19 with sample 0 between the two parts.
    trace::CVantorDoc& doc = MakeDoc(10, 19);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tracewin-save-" + std::to_string(::getpid()) + ".tra");
    trace::ui::CSaveTraceDialog dialog(doc, trace::SaveTraceInput::ForDocument(doc, path, false, true, false),
                                       messages);
    EXPECT_EQ(dialog.StartEdit()->text(), "-10");
    EXPECT_EQ(dialog.EndEdit()->text(), "19");
    EXPECT_EQ(dialog.PercentLabel()->text(), "100%");
    dialog.StartEdit()->setText("-11");
    dialog.accept();
    EXPECT_TRUE(messages.Contains("Start sample of -11 must be between -10 and 19."));
    // A refusal leaves OK usable, so the range can be corrected and accepted in the same dialog.
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Both values lie within -10 to 19, so only their order can be the reason for this refusal.
    dialog.StartEdit()->setText("5");
    dialog.EndEdit()->setText("2");
    dialog.accept();
    EXPECT_TRUE(messages.Contains("End sample must be >= start sample."));
    dialog.StartEdit()->setText("-2");
    dialog.EndEdit()->setText("3");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(std::filesystem::exists(path));

    // The file holds samples -2 .. 3, listed as in the document.
    auto read = std::make_unique<trace::CVantorDoc>(Context(), false);
    ASSERT_TRUE(trace::TraceDataFile::Read(*read, path, messages));
    // Both ends are saved: 3 - (-2) + 1 = 6.
    EXPECT_EQ(read->SampleCount(), 6);
    std::vector<std::string> a, b;
    trace::StateListing::Write(
        doc, [&](const std::string& l) { a.push_back(l); }, -2, 3);
    // Without a range the listing covers the whole document read back, which must match lines -2
    // to 3 of the source.
    trace::StateListing::Write(*read, [&](const std::string& l) { b.push_back(l); });
    EXPECT_EQ(a, b);
    std::filesystem::remove(path);
}

} // namespace
} // namespace traceui
