/*
 * Pins down how fixed byte records turn into model, bus and capture values and back. A board
 * record yields a model id, and that id decides how the mode code of a bus configuration is read,
 * which saved modes are kept and what BoardCapabilities answers. A mode code alone does not name a
 * mode: code 1 is PCI-X on one model and 2eVME on another. The tests share no state beyond a
 * helper that builds records, so their order does not matter.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardIdentity.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "link/CaptureStatus.h"

#include <gtest/gtest.h>

using namespace analyzer;

namespace {

// The array parameter takes exactly eight characters plus the terminator, so a shorter name has to
// be padded in the literal or the call does not compile. All bytes other than the name and variant
// stay zero.
BoardRecord RecordNamed(const char (&name)[9], int variant = 2) {
    BoardRecord record{};
    for (int i = 0; i < 8; ++i)
        record[i] = static_cast<std::uint8_t>(name[i]);
    record[8] = static_cast<std::uint8_t>(variant);
    return record;
}

TEST(BoardIdentity, NamePaddingCaseVersionsAndSerialNumber) {
    BoardIdentity id;
    BoardRecord record = RecordNamed("Osprey  ");
    // The buffer size is stored low byte first: 0x00 + 0x04 * 256 = 1024.
    record[9] = 0x00;
    record[10] = 0x04; // 1024 K
    // Version bytes count tenths, so 255 reads as 25.5 and the 7 below as 0.7.
    record[11] = 255;
    record[12] = 7;
    // The serial number is packed decimal, low byte first: 0x12 and 0x34 give the digits 1234,
    // where a binary reading would give 4660.
    record[16] = 0x34;
    record[17] = 0x12;
    id.Parse(record);
    EXPECT_EQ(id.modelName, "Osprey-2");
    EXPECT_EQ(id.modelId, kOsprey);
    EXPECT_EQ(id.bufferSizeK, 1024);
    EXPECT_EQ(id.firmwareVersion, "25.5");
    EXPECT_EQ(id.hardwareVersion, "0.7");
    EXPECT_EQ(id.serialNumber, 1234);

    // NULs pad a name as spaces do, and the id is found whatever the case, while modelName keeps
    // the case of the record.
    BoardRecord lower = RecordNamed("harrier\0", 1);
    id.Parse(lower);
    EXPECT_EQ(id.modelName, "harrier-1");
    EXPECT_EQ(id.modelId, kHarrier);
}

// A name that matches no model replaces modelName but leaves modelId alone, so a reused object can
// hold "Kitten-2" together with kKite. Only a new object starts from kNotIdentified.
TEST(BoardIdentity, UnknownNameKeepsThePreviousIdAndNulsEndTheName) {
    BoardIdentity id;
    id.Parse(RecordNamed("Kite\0Zzz"));
    EXPECT_EQ(id.modelName, "Kite-2");
    EXPECT_EQ(id.modelId, kKite);
    id.Parse(RecordNamed("Kitten  "));
    EXPECT_EQ(id.modelName, "Kitten-2");
    EXPECT_EQ(id.modelId, kKite);

    BoardIdentity fresh;
    fresh.Parse(BoardRecord{});
    EXPECT_EQ(fresh.modelName, "-0");
    EXPECT_EQ(fresh.modelId, kNotIdentified);
    EXPECT_EQ(fresh.firmwareVersion, "0.0");
}

TEST(BoardIdentity, RecordMadeForTheSimulatorParsesBack) {
    BoardIdentity id;
    id.Parse(MakeBoardRecord("Skua", 3, 65535, 48, 12, 9876));
    EXPECT_EQ(id.modelName, "Skua-3");
    EXPECT_EQ(id.modelId, kSkua);
    EXPECT_EQ(id.bufferSizeK, 65535);
    EXPECT_EQ(id.serialNumber, 9876);
}

TEST(BusConfig, DecodeByModel) {
    struct Case {
        int model;
        int code;
        int mode;
    };
    // For kKite, kShrike and kSkua the model settles the mode, whatever code is given here; for
    // kHarrier the code chooses, and 3 falls back to kVme.
    const Case cases[] = {
        {kOsprey, 1, kPciX},   {kOsprey, 2, kPci},        {kCondor, 1, kPciX},  {kGannet, 0, kPci},
        {kMerlin, 1, kPci},    {kPetrel, 1, kPci},        {kPlover, 2, kPci},   {kHarrier, 0, kVme},
        {kHarrier, 1, k2eVme}, {kHarrier, 2, k2eSst},     {kHarrier, 3, kVme},  {kFalcon, 1, kVme},
        {kKestrel, 2, kVme},   {kKite, 0, kVmeP2},        {kShrike, 1, kVmeP0}, {kSkua, 2, kVsb},
        {kDemoMode, 1, kPci},  {kNotIdentified, 1, kPci},
    };
    for (const Case& c : cases) {
        // 0x94 sets bits 2, 4 and 7 (width, voltage, master lock) around the mode code in the low
        // two bits. Code 1 becomes 0x95 and must still decode to mode 1 of its model.
        BusConfig config = DecodeBusConfig(c.model, {static_cast<std::uint8_t>(c.code | 0x94), 100});
        EXPECT_EQ(config.busMode, c.mode) << ModelName(c.model) << " code " << c.code;
        EXPECT_EQ(config.busWidth, 1);
        EXPECT_EQ(config.busVoltage, 1);
        EXPECT_EQ(config.masterLock, 1);
        EXPECT_EQ(config.busFrequency, 100);
    }
}

TEST(BusConfig, EncodeModeCodesAndEightBitFrequency) {
    // Several modes share a code, such as 0 for kVme, kVmeP2 and kVsb, so the encoded byte can be
    // read back only with the model known.
    const std::pair<int, int> codes[] = {{kPci, 0},   {kPciX, 1},      {kVme, 0},   {k2eVme, 1}, {k2eSst, 2},
                                         {kPc104, 1}, {kPc104Plus, 1}, {kVmeP2, 0}, {kVmeP0, 0}, {kVsb, 0}};
    for (auto [mode, code] : codes)
        EXPECT_EQ(EncodeBusConfig({mode, 0, 0, 33, 0})[0], code) << BusModeName(mode);
    EXPECT_EQ(EncodeBusConfig({kPci, 1, 0, 0, 0})[0], 0x04);
    EXPECT_EQ(EncodeBusConfig({kPci, 0, 1, 0, 0})[0], 0x10);
    EXPECT_EQ(EncodeBusConfig({kPci, 0, 0, 0, 1})[0], 0x80);
    // The frequency has one byte and keeps its low eight bits: 266 - 256 = 10. Values above 255 do
    // not survive a round trip.
    EXPECT_EQ(EncodeBusConfig({kPci, 0, 0, 266, 0})[1], 10);
}

// A saved mode that the model cannot run becomes that model's basic mode, and one it can run is
// kept. Demo mode and an unidentified board keep what was saved.
TEST(BusConfig, SavedModeCorrections) {
    EXPECT_EQ(CorrectSavedBusMode(kOsprey, k2eSst), kPci);
    EXPECT_EQ(CorrectSavedBusMode(kOsprey, kPciX), kPciX);
    EXPECT_EQ(CorrectSavedBusMode(kMerlin, kPciX), kPci);
    EXPECT_EQ(CorrectSavedBusMode(kHarrier, k2eVme), k2eVme);
    EXPECT_EQ(CorrectSavedBusMode(kHarrier, kPci), kVme);
    EXPECT_EQ(CorrectSavedBusMode(kKestrel, k2eSst), kVme);
    EXPECT_EQ(CorrectSavedBusMode(kKite, kPci), kVmeP2);
    EXPECT_EQ(CorrectSavedBusMode(kShrike, kVsb), kVmeP0);
    EXPECT_EQ(CorrectSavedBusMode(kSkua, kPci), kVsb);
    EXPECT_EQ(CorrectSavedBusMode(kDemoMode, k2eSst), k2eSst);
    EXPECT_EQ(CorrectSavedBusMode(kNotIdentified, kVsb), kVsb);
}

TEST(BoardModel, NamesModesAndModeLists) {
    // This lookup wants upper case, unlike the record parser, so "Shrike" is not found.
    EXPECT_EQ(ModelIdFromName("SHRIKE"), kShrike);
    EXPECT_EQ(ModelIdFromName("DEMO MODE"), kDemoMode);
    EXPECT_EQ(ModelIdFromName("Shrike"), kNotIdentified);
    EXPECT_EQ(BusModeName(k2eSst), "2eSST");
    EXPECT_EQ(BusModeName(12), "PCI");
    EXPECT_EQ(BusModeName(-1), "PCI");
    EXPECT_EQ(BusModesOfModel(kHarrier), (std::vector<int>{kVme, k2eVme, k2eSst}));
    EXPECT_EQ(BusModesOfModel(kDemoMode).size(), 8u);
    EXPECT_EQ(BusModesOfModel(kNotIdentified).size(), 8u);
}

// Expected answers of the capability tests for each identified model (bus mode PCI-X, 32 bit).
TEST(BoardCapabilities, EveryTestForEveryModel) {
    // The answers are not exclusive: kFalcon is both Merlin class and VME family. VME models deny
    // PCI-X even though the mode passed in is kPciX, while kSkua reports both VSB and PCI-X.
    struct Row {
        int model;
        bool merlin, vme, kestrel, kite, shrike, vsb, pcix;
    };
    const Row rows[] = {
        {kNotIdentified, 0, 0, 0, 0, 0, 0, 1}, {kOsprey, 0, 0, 0, 0, 0, 0, 1},
        {kMerlin, 1, 0, 0, 0, 0, 0, 1},        {kHarrier, 0, 1, 0, 0, 0, 0, 0},
        {kFalcon, 1, 1, 0, 0, 0, 0, 0},        {kKestrel, 0, 1, 1, 0, 0, 0, 0},
        {kCondor, 0, 0, 0, 0, 0, 0, 1},        {kPetrel, 1, 0, 0, 0, 0, 0, 1},
        {kGannet, 0, 0, 0, 0, 0, 0, 1},        {kPlover, 1, 0, 0, 0, 0, 0, 1},
        {kKite, 0, 1, 0, 1, 0, 0, 0},          {kShrike, 0, 1, 0, 0, 1, 0, 0},
        {kSkua, 0, 0, 0, 0, 0, 1, 1},
    };
    for (const Row& r : rows) {
        BoardCapabilities board(r.model, false, kPciX, 0);
        SCOPED_TRACE(ModelName(r.model));
        EXPECT_EQ(board.IsMerlinClass(), r.merlin);
        EXPECT_EQ(board.IsVmeFamily(), r.vme);
        EXPECT_EQ(board.IsKestrel(), r.kestrel);
        EXPECT_EQ(board.IsKite(), r.kite);
        EXPECT_EQ(board.IsShrike(), r.shrike);
        EXPECT_EQ(board.IsVsb(), r.vsb);
        EXPECT_EQ(board.IsPciXMode(), r.pcix);
        EXPECT_FALSE(board.IsPci32Mode());
        EXPECT_FALSE(board.IsPci64Mode());
    }
}

TEST(BoardCapabilities, DemoModeFollowsTheBusMode) {
    for (int mode = 0; mode <= 9; ++mode) {
        for (int width = 0; width <= 1; ++width) {
            BoardCapabilities demo(kDemoMode, true, mode, width);
            SCOPED_TRACE(BusModeName(mode));
            // Without a real model the mode alone decides. kVmeP2 and kVmeP0 stay outside the VME
            // family here and do not turn on IsKite or IsShrike.
            const bool vme = mode == kVme || mode == k2eVme || mode == k2eSst;
            EXPECT_EQ(demo.IsVmeFamily(), vme);
            EXPECT_FALSE(demo.IsMerlinClass());
            EXPECT_FALSE(demo.IsKestrel());
            EXPECT_FALSE(demo.IsKite());
            EXPECT_FALSE(demo.IsShrike());
            EXPECT_EQ(demo.IsVsb(), mode == kVsb);
            EXPECT_EQ(demo.IsPciXMode(), mode == kPciX);
            EXPECT_EQ(demo.IsPci32Mode(), mode == kPci && width == 0);
            EXPECT_EQ(demo.IsPci64Mode(), mode == kPci && width == 1);
        }
    }
}

TEST(CaptureStatus, LittleEndianCountsRoundTrip) {
    // One state byte, two counts of three bytes and one of two, low byte first: 01 02 03 reads as
    // 0x030201. FF FF FF is the largest 24-bit count and must not turn negative.
    StatusRecord record = {0x05, 0x01, 0x02, 0x03, 0xFF, 0xFF, 0xFF, 0x34, 0x12};
    CaptureStatus status = CaptureStatus::Parse(record);
    EXPECT_EQ(status.captureState, 5);
    EXPECT_EQ(status.samplesBeforeTrigger, 0x030201u);
    EXPECT_EQ(status.samplesAfterTrigger, 0xFFFFFFu);
    EXPECT_EQ(status.eventOccurrences, 0x1234);
    EXPECT_EQ(status.Encode(), record);
}

} // namespace
