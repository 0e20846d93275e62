#include "StimulusFixture.h"

#include "records/RecordFileReader.h"
#include "support/TempFolder.h"

#include <fstream>
#include <sstream>

namespace {

using stimulus::CStimulusDoc;

class StimulusFile : public ::testing::Test {
protected:
    void SetUp() override { catalogs.BuildCatalogs(stimulustest::OspreyPci()); }

    std::unique_ptr<CStimulusDoc> NewDoc() {
        return std::make_unique<CStimulusDoc>(catalogs, stimulustest::OspreyPci());
    }
    std::string WriteText(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    signals::SignalCatalogs catalogs;
    platform::RecordingMessageSink messages;
    testsupport::TempFolder folder{"stimulus-file"};
};

TEST_F(StimulusFile, ANewProgramIsTheSequencersResetState) {
    auto doc = NewDoc();
    EXPECT_EQ(doc->EventCount(), 8);
    EXPECT_EQ(doc->Patterns().Kind(), signals::ListKind::StimulusPattern);
    EXPECT_FALSE(doc->Patterns().Empty());
    EXPECT_FALSE(doc->Events().Empty());
    EXPECT_TRUE(doc->Level(0).ifCondition.IsAll());
    EXPECT_EQ(doc->Level(0).stimulusNumber, 1);
    EXPECT_EQ(stimulus::StimulusActionText(CStimulusDoc::ThenAction(doc->Level(0))), "Goto SL1");
    EXPECT_TRUE(doc->Level(1).ifCondition.IsNone());
    EXPECT_EQ(doc->Level(1).stimulusNumber, 0);
    // Kestrel's sequencer has four events.
    CStimulusDoc kestrel(catalogs, {analyzer::kKestrel, false, analyzer::kVme, 0});
    EXPECT_EQ(kestrel.EventCount(), 4);
}

TEST_F(StimulusFile, WhatIsWrittenReadsBack) {
    auto doc = NewDoc();
    stimulustest::Want(doc->Patterns(), 2, "AD", 0, 8, 0xA5);
    stimulustest::Want(doc->Events(), 4, "C/BE", 0, 4, 0x7);
    doc->SetIfCondition(1, trace::ParseExpression("E5"));
    doc->SetOccurs(1, 256);
    doc->SetThenAction(1, {3, 10, 2});
    doc->SetElseAction(1, {15, 4, 5});
    doc->SetStimulusNumber(1, 3);
    const std::string path = (folder / "program.stm").string();
    ASSERT_TRUE(doc->Write(path, messages));

    auto read = CStimulusDoc::Read(path, catalogs, stimulustest::OspreyPci(), messages);
    ASSERT_NE(read, nullptr) << ::testing::PrintToString(messages.Messages());
    EXPECT_TRUE(messages.Messages().empty());
    for (int i = 0; i < stimulus::kStimulusLevels; ++i)
        EXPECT_EQ(read->Level(i), doc->Level(i)) << "SL" << i + 1;
    const std::string again = (folder / "again.stm").string();
    ASSERT_TRUE(read->Write(again, messages));
    EXPECT_EQ(ReadText(again), ReadText(path));

    // The level lines as a user reads them in the file.
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("\"Control\",\"Level\",\"If\",\"Occurs\",\"Then\",\"Else\",\"Stimulus\"\r\n"),
              std::string::npos);
    EXPECT_NE(
        text.find("\"Control\",2,\"E5\",256,\"Goto SL4, Dur 10, Wait 2\",\"STOP, Dur 4, Wait 5\",\"S3\"\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\"Control\",15,"), std::string::npos);
    EXPECT_EQ(text.find("\"Control\",16,"), std::string::npos);
}

TEST_F(StimulusFile, ALevelLineOfFourFieldsLeavesTheRestAsReset) {
    auto doc = NewDoc();
    ASSERT_TRUE(doc->ReadBytes("\"FileType\",\"Stimulus File\"\n\"Version\",\"1.0\"\n"
                               "\"Control\",3,\"E2\",17\n"
                               "\"Control\",4,\"E1\",2,\"Goto SL9\"\n",
                               messages));
    const trace::TraceLevel& three = doc->Level(2);
    EXPECT_EQ(trace::ExpressionText(three.ifCondition), "E2");
    EXPECT_EQ(three.occurs, 17u);
    EXPECT_EQ(CStimulusDoc::ThenAction(three), (stimulus::StimulusAction{0, 1, 1}));
    EXPECT_EQ(CStimulusDoc::ElseAction(three), (stimulus::StimulusAction{0, 1, 1}));
    EXPECT_EQ(three.stimulusNumber, 0);
    EXPECT_EQ(doc->Level(3).thenGoto, 8);
    // Level numbers outside 1..15 are skipped.
    auto other = NewDoc();
    other->ReadBytes("\"FileType\",\"Stimulus File\"\n\"Version\",\"1.0\"\n\"Control\",16,\"E2\",17\n"
                     "\"Control\",0,\"E2\",17\n",
                     messages);
    for (int i = 0; i < stimulus::kStimulusLevels; ++i)
        EXPECT_EQ(other->Level(i).occurs, 1u);
}

TEST_F(StimulusFile, HeaderChecksNameTheStimulusFile) {
    struct Case {
        const char* header;
        const char* message;
    };
    const Case cases[] = {
        {"\"FileType\",\"Trace Setup File\"\n\"Version\",\"1.0\"\n",
         "Error: File type of 'Stimulus File' not found."},
        {"\"FileType\",\"Stimulus File\"\n\"Version\",\"2.0\"\n", "Error: File version of 1.0 not found."},
        {"", "Error: File type of 'Stimulus File' not found."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        const std::string path = WriteText("header.stm", std::string(c.header) + "\"Control\",1,\"E1\",3\n");
        EXPECT_EQ(CStimulusDoc::Read(path, catalogs, stimulustest::OspreyPci(), messages), nullptr);
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(StimulusFile, OpenAndCreateFailuresGiveTheirMessages) {
    const std::string missing = (folder / "missing.stm").string();
    EXPECT_EQ(CStimulusDoc::Read(missing, catalogs, stimulustest::OspreyPci(), messages), nullptr);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error opening file " + missing + "."});

    messages.Clear();
    const std::string nowhere = (folder / "no-such-folder" / "x.stm").string();
    EXPECT_FALSE(NewDoc()->Write(nowhere, messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error creating file " + nowhere + "."});
}

TEST_F(StimulusFile, OpenInTheWindowKeepsTheDocumentAndRefreshes) {
    auto source = NewDoc();
    source->SetStimulusNumber(4, 9);
    const std::string path = (folder / "open.stm").string();
    ASSERT_TRUE(source->Write(path, messages));
    auto doc = NewDoc();
    doc->SetOccurs(0, 5);
    ASSERT_TRUE(doc->Open(path, messages));
    EXPECT_EQ(doc->Level(4).stimulusNumber, 9);
    EXPECT_EQ(doc->Level(0).occurs, 1u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Path(), path);
}

TEST_F(StimulusFile, DamagedFilesNeverCrash) {
    const std::string damaged[] = {
        std::string(
            "\"FileType\",\"Stimulus File\"\n\"Version\",\"1.0\"\n\"Signal\",\"AD[0]\",99999999999,-5\n"
            "\"Data\",\n\"Mask\"\n"),
        std::string("\"Control\",\"1\0\",\"E1\",\"x\",\"Goto SL99999999999999999999\"\n", 45),
        std::string("\"Stimulus\"\n\"Signal\"\n\"Signal\",\"\n\n\n"),
        std::string("\"Control\",5,\"E1\",-3,\"STOP\",\"STOP\",\"S99\"\n"),
        std::string(4096, '"'),
    };
    for (const std::string& bytes : damaged) {
        auto doc = NewDoc();
        doc->ReadBytes(bytes, messages);
        for (int i = 0; i < stimulus::kStimulusLevels; ++i)
            EXPECT_LE(doc->Level(i).stimulusNumber, stimulus::kStimulusPatterns);
    }
}

} // namespace
