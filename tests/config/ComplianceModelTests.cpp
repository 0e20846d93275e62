#include "config/CComplianceDoc.h"
#include "config/ChecklistSelection.h"
#include "config/ComplianceChecklist.h"
#include "config/CompliancePages.h"
#include "config/ComplianceTestId.h"
#include "platform/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChecklist = "[Header Tests]\n"
                                   "CS1. Vendor ID is valid\n"
                                   "<Remove the device and press Continue>\n"
                                   "CS2. Device ID is valid\n";

std::string Bytes(const config::ComplianceTestId& id) {
    return std::string(id.bytes.begin(), id.bytes.begin() + 3) + "/" + std::to_string(id.bytes[3]);
}

TEST(ChecklistTest, SectionsTestsAndInstructionsAsTheFileWritesThem) {
    config::ComplianceChecklist checklist;
    checklist.ReadText(kChecklist);
    const auto& e = checklist.Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(e[0].section);
    EXPECT_EQ(e[0].text, "Header Tests");
    EXPECT_EQ(e[0].name, "[Header Tests]");
    EXPECT_EQ(e[1].name, "CS1");
    EXPECT_EQ(e[1].description, "Vendor ID is valid");
    EXPECT_EQ(e[1].instruction, "Remove the device and press Continue");
    EXPECT_EQ(e[1].parent, 0);
    EXPECT_EQ(e[2].instruction, "");
    EXPECT_EQ(Bytes(config::ComplianceTestId::FromLine(e[1].text)), "CS /1");
    EXPECT_EQ(Bytes(config::ComplianceTestId::FromLine(e[2].text)), "CS /2");
}

TEST(ChecklistTest, OddLines) {
    config::ComplianceChecklist checklist;
    std::string text = "<before any entry: ignored>\n"
                       "TOP1. A test before any section\n"
                       "[Section. With a period]\r\n"
                       "No period at all\n"
                       "<first>\n"
                       "<second replaces it>   \n";
    text.append(600, 'x');
    checklist.ReadText(text);
    const auto& e = checklist.Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].parent, -1);
    EXPECT_EQ(e[1].name, "[Section. With a period]");
    EXPECT_EQ(e[1].text, "Section. With a period");
    EXPECT_EQ(e[2].name, "No period at all");
    EXPECT_EQ(e[2].identifier, "");
    EXPECT_EQ(e[2].description, "No period at all");
    EXPECT_EQ(e[2].instruction, "second replaces it");
    EXPECT_EQ(e[3].text.size(), config::ComplianceChecklist::kMaxLine);
}

TEST(ComplianceTestIdTest, TakenFromTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"CS1. x", "CS /1"},  {"  BA12. x", "BA /12"}, {"X300. x", "X  /44"}, // 300 mod 256
        {"ABC7. x", "ABC/7"}, {"ABCD9. x", "ABC/68"}, // a fourth non-digit lands in byte 3
        {"7. x", "   /7"},    {"ab", "   /0"},         {"abc", "abc/0"},
    };
    for (const auto& [line, bytes] : cases)
        EXPECT_EQ(Bytes(config::ComplianceTestId::FromLine(line)), bytes) << line;
    EXPECT_EQ(config::ComplianceTestId::FromLine("CS1. x").Text(), "CS1");
    EXPECT_EQ(config::ComplianceTestId::FromText("CS12"), config::ComplianceTestId::FromLine("CS12. x"));
}

TEST(ComplianceResultTest, Texts) {
    config::ComplianceResult r;
    r.id = config::ComplianceTestId::FromLine("CS1.");
    EXPECT_EQ(r.Label(), "CS1.");
    EXPECT_EQ(r.ResultText(), "");
    r.status = config::ComplianceResult::Failed, r.failureCode = 5;
    EXPECT_EQ(r.ResultText(), "Failed(5) ");
    EXPECT_TRUE(r.Alarming());
    r.status = config::ComplianceResult::Skipped;
    EXPECT_EQ(r.ResultText(), "Skipped ");
    EXPECT_EQ(r.StatusText(), "Skipped");
}

// Two sections of two tests each: entries 0 [A], 1, 2, 3 [B], 4, 5.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        checklist.ReadText("[A]\nA1. one\nA2. two\n[B]\nB1. three\nB2. four\n");
        flags.fill(true);
        boxes.assign(6, true);
    }
    config::ComplianceChecklist checklist;
    config::SelectionFlags flags{};
    std::vector<bool> boxes;
};

TEST_F(SelectionTest, UncheckingASectionUnchecksAllItsTests) {
    boxes[0] = false;
    config::SyncFlagsWithBoxes(checklist, flags, boxes);
    EXPECT_EQ(boxes, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_FALSE(flags[1] || flags[2]);
    EXPECT_TRUE(flags[4]);
    EXPECT_EQ(config::NextCheckedTest(checklist, flags, -1), 4);
}

TEST_F(SelectionTest, CheckingOneTestInAnUncheckedSectionLeavesTheSectionUnchecked) {
    boxes = {false, false, false, true, true, true};
    config::SyncFlagsWithBoxes(checklist, flags, boxes);
    boxes[2] = true;
    config::SyncFlagsWithBoxes(checklist, flags, boxes);
    EXPECT_EQ(boxes, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[2]);
    // The run goes by the tests' own flags.
    EXPECT_EQ(config::NextCheckedTest(checklist, flags, -1), 2);
    EXPECT_EQ(config::NextCheckedTest(checklist, flags, 2), 4);
    EXPECT_EQ(config::NextCheckedTest(checklist, flags, 5), -1);
}

TEST(SelectionRulesTest, TestsOutsideAnySectionNeverRun) {
    config::ComplianceChecklist checklist;
    checklist.ReadText("T1. top\n[A]\nA1. one\n");
    config::SelectionFlags flags{};
    flags.fill(true);
    EXPECT_EQ(config::NextCheckedTest(checklist, flags, -1), 2);
}

class ComplianceFileTest : public ::testing::Test {
protected:
    ComplianceFileTest() : dir(fs::temp_directory_path() / ("quillon-cpl-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~ComplianceFileTest() override { fs::remove_all(dir); }
    void WriteChecklist(const std::string& text) { std::ofstream(dir / "ComplianceChecklist.txt") << text; }
    std::string Path(const char* name) const { return (dir / name).string(); }
    platform::DataFolders Folders() const { return platform::DataFolders(dir, {}, {}); }

    fs::path dir;
    platform::RecordingMessageSink messages;
};

TEST_F(ComplianceFileTest, WritesAndReadsTheDeviceTheSelectionAndTheResults) {
    WriteChecklist(kChecklist);
    config::CComplianceDoc doc(Folders());
    doc.Device().SetStored(0x1317, 0x0985, 0x0000000080000000ull, "Admtek Inc.", "Network Controller");
    doc.Flags().fill(false);
    doc.Flags()[0] = doc.Flags()[2] = true;
    config::ComplianceResult passed, failed;
    passed.id = config::ComplianceTestId::FromText("CS1"), passed.description = "Vendor ID is valid";
    passed.status = config::ComplianceResult::Passed;
    failed.id = config::ComplianceTestId::FromText("CS2"), failed.description = "Device ID, valid";
    failed.status = config::ComplianceResult::Failed, failed.failureCode = 5;
    doc.AddResult(passed), doc.AddResult(failed);
    ASSERT_TRUE(doc.Write(Path("a.cpl"), messages));

    auto read = config::CComplianceDoc::Read(Path("a.cpl"), Folders(), messages);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Device().VendorId(), 0x1317);
    EXPECT_EQ(read->Device().DeviceId(), 0x0985);
    EXPECT_EQ(read->Device().Address(), 0x0000000080000000ull);
    EXPECT_EQ(read->Device().VendorName(), "Admtek Inc.");
    EXPECT_EQ(read->Device().ClassName(), "Network Controller");
    EXPECT_TRUE(read->Flags()[0] && !read->Flags()[1] && read->Flags()[2] && !read->Flags()[3]);
    ASSERT_EQ(read->Results().size(), 2u);
    EXPECT_EQ(read->Results()[1].id.Text(), "CS2");
    EXPECT_EQ(read->Results()[1].ResultText(), "Failed(5) ");
    EXPECT_EQ(read->Results()[1].description, "Device ID, valid");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{});
}

TEST_F(ComplianceFileTest, NamesMissingFromTheChecklistSelectNothingAndEntriesPast500NeverDo) {
    std::string checklist = "[S]\n";
    for (int i = 1; i <= 510; ++i) {
        checklist += 'T';
        checklist += std::to_string(i);
        checklist += ". test\n";
    }
    WriteChecklist(checklist);
    std::ofstream(dir / "b.cpl") << "\"FileType\",\"Compliance File\"\r\n\"Version\",\"1.0\"\r\n"
                                    "\"Test\",\"T3\",\"test\"\r\n\"Test\",\"NOPE9\",\"gone\"\r\n"
                                    "\"Test\",\"T505\",\"test\"\r\n\"Test\",\"\",\"[S]\"\r\n"
                                    "\"Test\",\"T4\"\r\n\"Result\",\"T3\",\"Odd\",\"x\"\r\n"
                                    "\"Result\",\"T3\",\"Weird\",\"7\",\"test\"\r\n";
    auto read = config::CComplianceDoc::Read(Path("b.cpl"), Folders(), messages);
    ASSERT_TRUE(read);
    std::vector<int> set;
    for (int i = 0; i < config::kSelectionFlags; ++i)
        if (read->Flags()[static_cast<std::size_t>(i)])
            set.push_back(i);
    EXPECT_EQ(set, (std::vector<int>{0, 3})); // the section and T3; T4's record is too short
    ASSERT_EQ(read->Results().size(), 1u);    // the short Result record is skipped
    EXPECT_EQ(read->Results()[0].status, config::ComplianceResult::Unknown);
    EXPECT_EQ(read->Results()[0].failureCode, 7);
}

TEST_F(ComplianceFileTest, AFileOfAnotherKindIsRefusedWithItsMessage) {
    std::ofstream(dir / "c.cpl") << "\"FileType\",\"Master File\"\r\n\"Version\",\"1.0\"\r\n";
    std::ofstream(dir / "d.cpl") << "\"FileType\",\"Compliance File\"\r\n\"Version\",\"2.0\"\r\n";
    EXPECT_FALSE(config::CComplianceDoc::Read(Path("c.cpl"), Folders(), messages));
    EXPECT_FALSE(config::CComplianceDoc::Read(Path("d.cpl"), Folders(), messages));
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Invalid compliance file type of 'Master File'.",
                                                             "Invalid compliance file version of '2.0'."}));
}

TEST_F(ComplianceFileTest, WithoutAChecklistNoTestRecordsAreWritten) {
    config::CComplianceDoc doc(Folders());
    ASSERT_TRUE(doc.Write(Path("e.cpl"), messages));
    std::ifstream in(Path("e.cpl"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("\"Test\""), std::string::npos);
    EXPECT_NE(text.find("\"VendorID\",0000"), std::string::npos);
}

TEST(CompliancePagesTest, AResultThatDoesNotFitStartsTheNextPage) {
    EXPECT_EQ(config::PageStarts({}, 50), std::vector<int>{});
    EXPECT_EQ(config::PageStarts({1, 1, 1}, 2), (std::vector<int>{0, 2}));
    EXPECT_EQ(config::PageStarts({1, 3, 2, 0}, 4), (std::vector<int>{0, 2}));
    EXPECT_EQ(config::PageStarts({9}, 4), (std::vector<int>{0})); // taller than a page: one page of its own
    EXPECT_EQ(config::LinesPerPage(true), 40);
    EXPECT_EQ(config::LinesPerPage(false), 50);
}

TEST(CompliancePagesTest, TheTargetStartAddressIsUpToSixteenHexDigits) {
    std::uint64_t value = 0;
    EXPECT_TRUE(config::ParseAddress("0x00000000FEBC0000", value));
    EXPECT_EQ(value, 0xFEBC0000ull);
    for (const char* bad : {"", "0x", "12345678901234567", "FEBCZ"})
        EXPECT_FALSE(config::ParseAddress(bad, value)) << bad;
}

} // namespace
