// Closing windows with unsaved documents: one question per document, and nothing lost on Cancel or on
// a save that did not happen.

#include "platform/MessageSink.h"
#include "platform/SaveBeforeClose.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using platform::Answer;

// Answers the questions from a script, in order.
class ScriptedSink : public platform::MessageSink {
public:
    void Show(const std::string& text, bool) override { shown.push_back(text); }
    // Goes through the same script and log; No and Cancel both come back as false.
    bool AskYesNo(const std::string& text) override { return AskYesNoCancel(text) == Answer::Yes; }
    Answer AskYesNoCancel(const std::string& text) override {
        asked.push_back(text);
        // An exhausted script answers Cancel, so an unexpected extra question stops the closing,
        // and front() is not called on an empty deque, which would be undefined.
        const Answer a = script.empty() ? Answer::Cancel : script.front();
        if (!script.empty())
            script.pop_front();
        return a;
    }
    std::deque<Answer> script;
    std::vector<std::string> asked, shown;
};

TEST(SaveBeforeClose, AsksPerDocumentAndStopsWhereNothingMayBeLost) {
    const struct {
        const char* name;
        std::deque<Answer> answers;
        bool firstSaves;
        bool mayClose;
        int questions;
        // Lists the documents whose save was called, so a save that fails appears here too.
        std::vector<int> saved;
    } cases[] = {
        {"no to both", {Answer::No, Answer::No}, true, true, 2, {}},
        {"yes saves", {Answer::Yes, Answer::No}, true, true, 2, {0}},
        {"cancel stops at once", {Answer::Cancel}, true, false, 1, {}},
        {"cancel on the second", {Answer::No, Answer::Cancel}, true, false, 2, {}},
        {"a failed save keeps the windows", {Answer::Yes}, false, false, 1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSink sink;
        sink.script = c.answers;
        std::vector<int> saved;
        // The callbacks capture c and saved by reference; both outlive the call within this round
        // of the loop.
        const std::vector<platform::UnsavedDocument> documents = {
            {"Trace - New",
             [&] {
                 saved.push_back(0);
                 // A false result has to count like Cancel: the second document is not even asked
                 // about.
                 return c.firstSaves;
             }},
            {"Run7",
             [&] {
                 saved.push_back(1);
                 return true;
             }},
        };
        EXPECT_EQ(platform::SaveBeforeClose(documents, sink), c.mayClose);
        // A fatal check, because asked[0] is read right below.
        ASSERT_EQ(static_cast<int>(sink.asked.size()), c.questions);
        EXPECT_EQ(sink.asked[0], "Save changes to Trace - New?");
        EXPECT_EQ(saved, c.saved);
    }
    ScriptedSink none;
    // With nothing unsaved, closing is allowed without a question.
    EXPECT_TRUE(platform::SaveBeforeClose({}, none));
    EXPECT_TRUE(none.asked.empty());
}

} // namespace
