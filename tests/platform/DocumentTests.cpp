// The document/view core: typed notices to the views, views and documents that go in either order, and
// the document types' registry with its factories.

#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Hint { Renamed, Moved };
// The default 0 is what views receive when a notice is sent without data.
struct Where {
    int line = 0;
};

// The two type arguments fix the signature of the views' OnUpdate, so a notice with another hint
// or data type does not compile.
class Sheet : public platform::DocumentOf<Hint, Where> {};

// Every notice a view was sent, and what it does on one.
class Log : public Sheet::ViewType {
public:
    void OnUpdate(platform::View* sender, Hint hint, const Where& where) override {
        // Recorded before the callback runs, since the callback may change the document's views or
        // destroy one of them.
        seen.push_back({sender, hint, where.line});
        if (onUpdate)
            onUpdate();
    }
    struct Seen {
        platform::View* sender;
        Hint hint;
        int line;
    };
    std::vector<Seen> seen;
    // Left empty, the view only records; a test sets it to change the set of views in the middle
    // of a notice.
    std::function<void()> onUpdate;
};

TEST(DocumentViews, NoticesReachEveryViewButTheSenderWithTheirData) {
    Sheet sheet;
    Log a, b;
    sheet.AddView(a);
    sheet.AddView(b);
    sheet.AddView(a); // once only
    EXPECT_EQ(sheet.ViewCount(), 2u);
    EXPECT_EQ(a.GetDocument(), &sheet);

    sheet.UpdateAllViews(&a, Hint::Moved, {42});
    EXPECT_TRUE(a.seen.empty());
    ASSERT_EQ(b.seen.size(), 1u);
    EXPECT_EQ(b.seen[0].sender, &a);
    EXPECT_EQ(b.seen[0].hint, Hint::Moved);
    EXPECT_EQ(b.seen[0].line, 42);

    // A null sender excludes nobody, so a gets its first notice here and b its second.
    sheet.UpdateAllViews(nullptr, Hint::Renamed);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 2u);
    EXPECT_EQ(b.seen[1].line, 0);
}

TEST(DocumentViews, AViewRemovedOrAddedDuringANoticeIsLeftOut) {
    Sheet sheet;
    Log first, second, late;
    // The order of adding matters: first is called before second, so its callback acts while
    // second is still waiting for its turn.
    sheet.AddView(first);
    sheet.AddView(second);
    // The first view takes the second out and brings a third in while the notice goes round.
    first.onUpdate = [&] {
        sheet.RemoveView(second);
        sheet.AddView(late);
    };
    sheet.UpdateAllViews(nullptr, Hint::Moved, {1});
    // Leaving takes effect at once, joining only with the next notice: late was not a view when
    // this round began.
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    EXPECT_TRUE(late.seen.empty());
    EXPECT_EQ(second.GetDocument(), nullptr);
    // Without this the second round would run the callback again and change the views once more.
    first.onUpdate = nullptr;
    sheet.UpdateAllViews(nullptr, Hint::Moved, {2});
    EXPECT_EQ(late.seen.size(), 1u);
}

TEST(DocumentViews, ViewsAndDocumentsMayGoInEitherOrder) {
    auto sheet = std::make_unique<Sheet>();
    Log first;
    auto second = std::make_unique<Log>();
    sheet->AddView(first);
    sheet->AddView(*second);
    // A view destroyed while the notice goes round is not called.
    first.onUpdate = [&] { second.reset(); };
    sheet->UpdateAllViews(nullptr, Hint::Moved, {7});
    EXPECT_EQ(first.seen.size(), 1u);
    // The destroyed view took itself off the list, so the document is not left with a dangling
    // pointer to it.
    EXPECT_EQ(sheet->ViewCount(), 1u);
    first.onUpdate = nullptr;
    // The document goes first: its views are left without one and may go later.
    auto last = std::make_unique<Log>();
    sheet->AddView(*last);
    // The document's destructor clears the pointer in each remaining view. A view that goes later
    // then has no dead document to sign off from.
    sheet.reset();
    EXPECT_EQ(first.GetDocument(), nullptr);
    EXPECT_EQ(last->GetDocument(), nullptr);
    last.reset();
}

TEST(DocumentViews, AViewAddedToAnotherDocumentLeavesTheFirst) {
    Sheet one, two;
    Log view;
    one.AddView(view);
    two.AddView(view);
    EXPECT_EQ(view.GetDocument(), &two);
    // A view holds one document pointer, so joining two has to strike it from one's list;
    // otherwise one would keep calling a view that belongs elsewhere.
    EXPECT_EQ(one.ViewCount(), 0u);
    one.UpdateAllViews(nullptr, Hint::Moved);
    EXPECT_TRUE(view.seen.empty());
}

TEST(Document, ThePathNamesTheDocumentAndAChangeIsUnsaved) {
    Sheet sheet;
    EXPECT_FALSE(sheet.HasUnsavedChanges());
    sheet.SetModified(true);
    EXPECT_TRUE(sheet.HasUnsavedChanges());
    // The title is the file name up to its last dot, so a.b.tra gives a.b. A name that is nothing
    // but an extension gives an empty title, unlike std::filesystem's stem(), which would keep
    // .tra.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/runs/Trigger2.tra", "Trigger2"}, {"/runs/a.b.tra", "a.b"}, {"plain", "plain"}, {"/x/.tra", ""}};
    for (const auto& c : cases) {
        sheet.SetPath(c.path);
        EXPECT_EQ(sheet.Path(), c.path);
        EXPECT_EQ(sheet.Title(), c.title) << c.path;
    }
    // A type without a file refuses to write one, and says so.
    platform::RecordingMessageSink messages;
    EXPECT_FALSE(sheet.Write("/runs/out.x", messages));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"/runs/out.x\nThis file type cannot be saved."}));
}

class DocTemplateTest : public ::testing::Test {
protected:
    DocTemplateTest() {
        // Register returns the type's index in order of registration, 0 here and 1 for the next.
        // This type is left without factories, to stand for one that can be recognised but not
        // made.
        trace =
            registry.Register({129, "Trace", "Trace Data (*.tra)", ".tra", "Vantor.Trace", "Vantor Trace"});
        master =
            registry.Register({158, "Master", "Master (*.mst)", ".mst", "Vantor.Master", "Vantor Master"});
        registry.At(master).SetFactories(
            [this](int variant) {
                // Keeps the argument of CreateDocument so that a test can see it arrive unchanged.
                variants.push_back(variant);
                return std::make_unique<Sheet>();
            },
            [](const std::string& path) -> std::unique_ptr<platform::Document> {
                // A null result is how the factory says that a file could not be read.
                if (path.find("unreadable") != std::string::npos)
                    return nullptr;
                return std::make_unique<Sheet>();
            });
    }
    platform::DocTemplateRegistry registry;
    int trace = -1;
    int master = -1;
    std::vector<int> variants;
};

TEST_F(DocTemplateTest, FactoriesMakeNamedDocumentsAndReadFiles) {
    EXPECT_EQ(trace, 0);
    EXPECT_EQ(master, 1);
    const platform::DocTemplate& t = registry.At(master);
    std::unique_ptr<platform::Document> fresh = t.CreateDocument(3);
    ASSERT_NE(fresh, nullptr);
    // A new document has no path to take a title from, so it gets the type's name.
    EXPECT_EQ(fresh->Title(), "Master");
    EXPECT_EQ(fresh->Path(), "");
    EXPECT_EQ(variants, std::vector<int>{3});
    std::unique_ptr<platform::Document> read = t.OpenDocument("/d/Bus Walk.mst");
    ASSERT_NE(read, nullptr);
    // The factory returns a bare Sheet and sets no path; OpenDocument adds it afterwards, and the
    // title follows from it.
    EXPECT_EQ(read->Path(), "/d/Bus Walk.mst");
    EXPECT_EQ(read->Title(), "Bus Walk");
    // The factory's null is passed on as it is, without an attempt to name a missing document.
    EXPECT_EQ(t.OpenDocument("/d/unreadable.mst"), nullptr);
    // A type whose subsystem is not built makes nothing.
    EXPECT_FALSE(registry.At(trace).CanCreate());
    EXPECT_EQ(registry.At(trace).CreateDocument(0), nullptr);
    EXPECT_EQ(registry.At(trace).OpenDocument("/d/run.tra"), nullptr);
}

TEST_F(DocTemplateTest, FilesAreMatchedByExtensionAndOnlyReadableTypesAreOffered) {
    // The type is the index from Register, or -1 for no match. Case is ignored, and the extension
    // needs its dot: plain tra matches nothing.
    const struct {
        const char* path;
        int type;
    } cases[] = {{"/tmp/run1.TRA", 0}, {"x.mst", 1}, {"x.Mst", 1}, {"x.txt", -1}, {"tra", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(registry.FindByPath(c.path), c.type) << c.path;
    // Trace files are matched by path above but not offered here, because that type has no factory
    // to open them.
    EXPECT_EQ(registry.OpenFilters(), (std::vector<std::string>{"Master (*.mst)", "All Files (*)"}));
    // Empty factories withdraw the type again, which leaves the catch-all entry alone.
    registry.At(master).SetFactories({}, {});
    EXPECT_EQ(registry.OpenFilters(), (std::vector<std::string>{"All Files (*)"}));
}

} // namespace
