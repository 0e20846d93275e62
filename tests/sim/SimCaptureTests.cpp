// The capturing simulated board, driven through the link and the trace upload: a setup that triggers
// on the doorbell write, the buffer around the trigger, the pace of the status on the board's clock,
// stop, power zoom, the search, and the bus it samples: what a tap sees and what is injected.

#include "link/LinkFixture.h"
#include "records/SampleRecord.h"
#include "sim/SimCapture.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimTraffic.h"
#include "trace/TraceUpload.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace {

using linktest::Id;
using testsupport::Eventually;
using Bytes = std::vector<std::uint8_t>;

std::uint64_t Bits(const std::uint8_t* record, int bit, int count) {
    return records::GetSampleBits(record, bit, count);
}

// Blocks as the host would build them, sent through the link by builders that copy them.
struct Blocks {
    std::array<std::uint8_t, 3> parameters{0, 0, 1};
    std::array<std::uint8_t, 240> events{};
    std::array<std::uint8_t, 160> levels{};

    Blocks() {
        for (int i = 0; i < 8; ++i)
            levels[20 * i + 16] = 1; // occurs 1
    }
    // Event e requires `value` in sample bits bit .. bit+count-1.
    void Require(int e, int bit, int count, std::uint64_t value) {
        for (int k = 0; k < count; ++k) {
            const int b = bit + k;
            std::uint8_t* pattern = events.data() + 30 * e;
            pattern[2 * (b / 8) + 1] |= static_cast<std::uint8_t>(1u << (b % 8));
            if (value >> k & 1)
                pattern[2 * (b / 8)] |= static_cast<std::uint8_t>(1u << (b % 8));
        }
    }
    // Level i: If and Store conditions, Then goto/trigger.
    void Level(int i, std::uint8_t ifFirstToken, bool storeAll, int thenGoto, bool thenTrigger) {
        std::uint8_t* entry = levels.data() + 20 * i;
        std::fill(entry, entry + 8, 0);
        if (ifFirstToken == 0xFF)
            std::fill(entry, entry + 8, 0xFF);
        else
            entry[7] = static_cast<std::uint8_t>(ifFirstToken << 4);
        std::fill(entry + 8, entry + 16, storeAll ? 0xFF : 0x00);
        entry[18] = static_cast<std::uint8_t>(thenGoto | (thenTrigger ? 8 : 0));
    }
};

class SimCaptureTest : public linktest::LinkFixture {
protected:
    void Connect(const char* model, int bufferK = 1) {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel(model);
        config.bufferSizeK = bufferK;
        ConnectPacket(config, &fakeClock);
        link->Identify();
        link->WaitIdle();
        link->ReadBusConfig();
        capture = &board->Add<sim::SimCapture>();
        upload = std::make_unique<trace::TraceUpload>(*link, messages, fakeClock, waiter);
    }

    void Send(const Blocks& blocks) {
        ASSERT_EQ(
            WriteBlock(Id::WriteTraceParameters, Bytes(blocks.parameters.begin(), blocks.parameters.end()))
                ->status,
            1);
        ASSERT_EQ(WriteBlock(Id::WriteTraceEvents, Bytes(blocks.events.begin(), blocks.events.end()))->status,
                  1);
        ASSERT_EQ(WriteBlock(Id::WriteTraceLevels, Bytes(blocks.levels.begin(), blocks.levels.end()))->status,
                  1);
    }

    // The PCI doorbell write: address phase (bit 95), C/BE[3:0] Mem Wr, the doorbell address on AD[31:0].
    static Blocks DoorbellSetup() {
        Blocks blocks;
        blocks.Require(0, 95, 1, 1);
        blocks.Require(0, 64, 4, 0x7);
        blocks.Require(0, 0, 32, sim::SimPciTraffic::kDoorbellAddress);
        blocks.Level(0, 1, true, 0, true);
        return blocks;
    }

    sim::SimCapture* capture = nullptr;
    std::unique_ptr<trace::TraceUpload> upload;
};

TEST_F(SimCaptureTest, ACaptureTriggersOnTheDoorbellWriteAndUploadsAroundIt) {
    Connect("Merlin");
    Send(DoorbellSetup());
    upload->StartCapture();
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive() && !upload->IsUploading(); }, 30000));

    const int before = upload->Before();
    EXPECT_GT(before, 0);
    EXPECT_LE(before, 512);
    EXPECT_EQ(upload->After(), 511);
    ASSERT_TRUE(upload->IsComplete());
    const std::uint8_t* trigger = upload->Sample(before);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(Bits(trigger, 95, 1), 1u);
    EXPECT_EQ(Bits(trigger, 64, 4), 0x7u);
    EXPECT_EQ(Bits(trigger, 0, 32), sim::SimPciTraffic::kDoorbellAddress);
    EXPECT_EQ(Bits(trigger, 72, 1), 0u); // FRAME asserted

    // Every sample carries a time stamp; at 33 MHz with Sync sampling mostly 30 ns, unit ns.
    int thirty = 0;
    for (int i = 1; i < upload->SampleCount(); ++i) {
        const std::uint64_t field = Bits(upload->Sample(i), 110, 18);
        ASSERT_NE(field, 0u) << "sample " << i;
        thirty += field == (30u << 2);
    }
    EXPECT_GT(thirty, upload->SampleCount() / 2);
    // What was uploaded is what the board holds.
    std::uint8_t held[18];
    ASSERT_TRUE(capture->Sample(before + 7, held));
    EXPECT_EQ(std::memcmp(held, upload->Sample(before + 7), 18), 0);
}

TEST_F(SimCaptureTest, TheStatusGrowsAtAWatchablePace) {
    Connect("Merlin", 64); // 65536 samples, about four seconds to fill
    Blocks blocks;
    blocks.Level(0, 0, true, 0, false); // If None: never triggers, stores everything
    Send(blocks);
    Run(Id::StartCapture);
    capture->Advance();
    EXPECT_TRUE(capture->Active());
    fakeClock.AdvanceMs(1000);
    link->ReadCaptureStatus();
    link->WaitIdle();
    const analyzer::CaptureStatus status = link->GetCaptureStatus();
    EXPECT_EQ(status.captureState & 0x80, 0x80);
    EXPECT_EQ(status.captureState & 0x20, 0);
    EXPECT_GT(status.samplesBeforeTrigger, 10000u);
    EXPECT_LT(status.samplesBeforeTrigger, 32768u);

    // Untriggered, the ring keeps its share of the buffer; stop ends the capture.
    fakeClock.AdvanceMs(10000);
    Run(Id::StopCapture);
    EXPECT_FALSE(capture->Active());
    link->ReadCaptureStatus();
    link->WaitIdle();
    const analyzer::CaptureStatus stopped = link->GetCaptureStatus();
    EXPECT_EQ(stopped.captureState & 0x80, 0);
    EXPECT_EQ(stopped.samplesBeforeTrigger, 32767u);
    EXPECT_EQ(stopped.samplesAfterTrigger, 0u);
}

TEST_F(SimCaptureTest, TheTriggerPositionSharesTheBuffer) {
    struct Case {
        std::uint8_t value;
        int before;
        int after;
    } cases[] = {{3, 0, 1023}, {4, 256, 767}, {0, 512, 511}, {1, 768, 255}, {2, 1023, 0}};
    Connect("Merlin");
    for (const Case& c : cases) {
        Blocks blocks;
        blocks.parameters[1] = c.value;
        // Trigger on the second level after 2000 samples have passed, so the ring is full by then.
        blocks.Level(0, 0xFF, true, 1, false);
        blocks.levels[16] = 0xD0;
        blocks.levels[17] = 0x07;
        blocks.Level(1, 0xFF, true, 1, true);
        Send(blocks);
        Run(Id::StartCapture);
        for (int step = 0; step < 10 && capture->Active(); ++step) {
            fakeClock.AdvanceMs(60000);
            capture->Advance();
        }
        EXPECT_FALSE(capture->Active()) << int(c.value);
        EXPECT_TRUE(capture->Triggered());
        EXPECT_EQ(capture->Before(), c.before) << int(c.value);
        EXPECT_EQ(capture->After(), c.after) << int(c.value);
    }
}

TEST_F(SimCaptureTest, TheSampleClockTimesTheSamples) {
    Connect("Merlin");
    struct Case {
        std::uint8_t clockValue;
        const char* name;
    } cases[] = {{1, "Transfer"}, {7, "120 ns"}, {15, "30.72 us"}};
    for (const Case& c : cases) {
        Blocks blocks;
        blocks.parameters[0] = c.clockValue;
        blocks.Level(0, 0xFF, true, 0, true);
        Send(blocks);
        Run(Id::StartCapture);
        fakeClock.AdvanceMs(60000);
        capture->Advance();
        ASSERT_FALSE(capture->Active()) << c.name;
        std::uint8_t s[18];
        for (int i = 1; capture->Sample(i, s); ++i) {
            const std::uint64_t field = Bits(s, 110, 18);
            const std::uint64_t count = field >> 2, unit = field & 3;
            if (c.clockValue == 1) {
                // Only address phases and data transfers, each at least one bus clock (30.3 ns) after the
                // last.
                const bool transfer = Bits(s, 95, 1) || (!Bits(s, 74, 1) && !Bits(s, 73, 1));
                ASSERT_TRUE(transfer) << "sample " << i;
                ASSERT_EQ(unit, 0u);
                ASSERT_GE(count, 30u);
            } else if (c.clockValue == 7) {
                ASSERT_EQ(field, 120u << 2) << "sample " << i;
            } else {
                ASSERT_EQ(field, 30720u << 2) << "sample " << i;
            }
        }
    }
}

TEST_F(SimCaptureTest, EveryModelFillsItsBufferWithTimedSamples) {
    for (const char* model : {"Osprey", "Merlin", "Harrier", "Kestrel", "Kite", "Shrike", "Skua", "Condor"}) {
        SCOPED_TRACE(model);
        upload.reset();
        Connect(model);
        Blocks blocks;
        blocks.Level(0, 0xFF, true, 0, true);
        blocks.levels[16] = 0x00; // occurs 1024: the ring is full before the trigger
        blocks.levels[17] = 0x04;
        Send(blocks);
        upload->StartCapture();
        ASSERT_TRUE(
            Eventually([this] { return !upload->IsCaptureActive() && !upload->IsUploading(); }, 30000));
        EXPECT_EQ(upload->Before(), 512);
        EXPECT_EQ(upload->After(), 511);
        ASSERT_TRUE(upload->IsComplete());
        std::set<std::uint64_t> values;
        for (int i = 1; i < upload->SampleCount(); ++i) {
            ASSERT_NE(Bits(upload->Sample(i), 110, 18), 0u) << "sample " << i;
            values.insert(Bits(upload->Sample(i), 0, 64));
        }
        EXPECT_GT(values.size(), 20u); // the bus moves
    }
}

TEST_F(SimCaptureTest, PowerZoomRecordsSurroundTheTriggerInPicoseconds) {
    Connect("Osprey");
    Blocks blocks;
    blocks.parameters[2] = 1; // 3.75 ns
    blocks.Level(0, 0xFF, true, 0, true);
    Send(blocks);
    upload->StartCapture();
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive() && !upload->IsUploading(); }, 30000));
    ASSERT_TRUE(upload->PowerZoomLoaded());
    std::uint8_t zoom[18];
    ASSERT_TRUE(upload->PowerZoomRecord(255, zoom));
    EXPECT_EQ(Bits(zoom, 110, 18), 3750u << 2);
    const std::uint8_t* trigger = upload->Sample(upload->Before());
    EXPECT_EQ(std::memcmp(zoom, trigger, 13), 0); // the bus lines below the time stamp
}

TEST_F(SimCaptureTest, TheSearchFindsTheNextDoorbellFromTheStartSample) {
    Connect("Merlin", 4);
    Send(DoorbellSetup());
    upload->StartCapture();
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive() && !upload->IsUploading(); }, 30000));
    const int before = upload->Before();

    // Forward from the sample after the trigger: the next doorbell write.
    std::array<std::uint8_t, 30> pattern{};
    std::memcpy(pattern.data(), DoorbellSetup().events.data(), 30);
    int expected = -1;
    for (int i = before + 1; i < upload->SampleCount() && expected < 0; ++i) {
        const std::uint8_t* s = upload->Sample(i);
        if (Bits(s, 95, 1) && Bits(s, 64, 4) == 7 && Bits(s, 0, 32) == sim::SimPciTraffic::kDoorbellAddress)
            expected = i;
    }
    ASSERT_GT(expected, before);
    ASSERT_EQ(Run(Id::WriteSearchSample, 1, 1)->status, 1); // one sample after the trigger
    ASSERT_EQ(WriteBlock(Id::WriteSearchCondition, Bytes(pattern.begin(), pattern.end()))->status, 1);
    ASSERT_EQ(Run(Id::WriteSearchControl, 0)->status, 1);
    ASSERT_EQ(Run(Id::StartSearch)->status, 1);
    std::uint8_t status[4] = {};
    ASSERT_EQ(Read(Id::ReadBlock, 441, 4, status)->status, 1);
    EXPECT_EQ(status[0], 3); // found, after the trigger
    EXPECT_EQ(status[1] | status[2] << 8 | status[3] << 16, expected - before);

    // Backward from the trigger itself finds the trigger.
    ASSERT_EQ(Run(Id::WriteSearchSample, 0, 1)->status, 1);
    ASSERT_EQ(Run(Id::WriteSearchControl, 1)->status, 1);
    ASSERT_EQ(Run(Id::StartSearch)->status, 1);
    ASSERT_EQ(Read(Id::ReadBlock, 441, 4, status)->status, 1);
    EXPECT_EQ(status[0], 3);
    EXPECT_EQ(status[1], 0);

    // A pattern nothing matches.
    pattern[1] = 0xFF;
    pattern[0] = 0x5A;
    pattern[3] = 0xFF;
    pattern[2] = 0xA5;
    ASSERT_EQ(WriteBlock(Id::WriteSearchCondition, Bytes(pattern.begin(), pattern.end()))->status, 1);
    ASSERT_EQ(Run(Id::WriteSearchControl, 0)->status, 1);
    ASSERT_EQ(Run(Id::WriteSearchSample, 0, 0)->status, 1);
    ASSERT_EQ(Run(Id::StartSearch)->status, 1);
    ASSERT_EQ(Read(Id::ReadBlock, 441, 4, status)->status, 1);
    EXPECT_EQ(status[0] & 1, 0);
    EXPECT_LT(status[0], 128);
}

TEST_F(SimCaptureTest, TheCaptureRunsOnTheBoardsClock) {
    Connect("Merlin", 64); // 16384 samples a second
    Blocks blocks;
    blocks.Level(0, 0, true, 0, false); // never triggers, stores everything
    Send(blocks);
    Run(Id::StartCapture);
    capture->Advance();
    board->Clock().AdvanceMs(1000); // the board alone: the link's clock stands still
    capture->Advance();
    EXPECT_EQ(capture->Before(), 16383);
}

TEST_F(SimCaptureTest, TheBufferHoldsTheClocksATapSaw) {
    Connect("Merlin");
    using Record = std::array<std::uint8_t, 18>;
    std::vector<Record> tapped;
    int tap = 0;
    {
        auto guard = board->Lock();
        tap = board->Bus().AddTap([&](const std::uint8_t* record, bool) {
            Record r;
            std::memcpy(r.data(), record, r.size());
            tapped.push_back(r);
        });
    }
    Blocks blocks;
    blocks.Level(0, 0xFF, true, 0, true);
    blocks.levels[16] = 0x00; // occurs 1024: the ring is full before the trigger
    blocks.levels[17] = 0x04;
    Send(blocks);
    Run(Id::StartCapture);
    fakeClock.AdvanceMs(60000);
    capture->Advance();
    ASSERT_FALSE(capture->Active());
    {
        auto guard = board->Lock();
        board->Bus().RemoveTap(tap);
        EXPECT_EQ(tapped.size(), board->Bus().Clocks());
    }
    // Sync sampling keeps every clock, and the capture ended on the last one the bus ran: the buffer is
    // the last 1024 clocks, each with the capture's time stamp added.
    ASSERT_EQ(capture->Before() + capture->After() + 1, 1024);
    ASSERT_GE(tapped.size(), 1024u);
    const std::size_t first = tapped.size() - 1024;
    for (int i = 0; i < 1024; ++i) {
        Record sample;
        ASSERT_TRUE(capture->Sample(i, sample.data()));
        EXPECT_NE(Bits(sample.data(), 110, 18), 0u) << i;
        records::PutSampleBits(sample.data(), 110, 18, 0);
        ASSERT_EQ(sample, tapped[first + static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(SimCaptureTest, AnInjectedCycleIsCapturedWhereItWentOut) {
    constexpr std::uint32_t kPlanted = 0x5EED0000;
    constexpr std::uint64_t kCheckCode = 0x42;
    Connect("Merlin");
    Blocks blocks; // trigger on an address phase at the planted address, which the traffic never uses
    blocks.Require(0, 95, 1, 1);
    blocks.Require(0, 0, 32, kPlanted);
    blocks.Level(0, 1, true, 0, true);
    Send(blocks);
    Run(Id::StartCapture);
    fakeClock.AdvanceMs(100);
    capture->Advance();
    ASSERT_TRUE(capture->Active());
    ASSERT_FALSE(capture->Triggered());
    const int beforeInjection = capture->Before();

    // A memory write with a protocol-check code, as a planted violation would come: the address phase
    // (FRAME low, Mem Wr on C/BE) and one data phase (IRDY and TRDY low, FRAME released).
    std::vector<sim::SimBus::Clock> cycle(2);
    std::uint8_t* address = cycle[0].record.data();
    records::PutSampleBits(address, 0, 32, kPlanted);
    records::PutSampleBits(address, 64, 4, 0x7);
    records::PutSampleBits(address, 73, 2, 3);
    records::PutSampleBits(address, 95, 1, 1);
    records::PutSampleBits(address, 128, 8, kCheckCode);
    std::uint8_t* data = cycle[1].record.data();
    records::PutSampleBits(data, 0, 32, 0xCAFEF00D);
    records::PutSampleBits(data, 72, 1, 1);
    cycle[0].transfer = cycle[1].transfer = true;
    {
        auto guard = board->Lock();
        board->Bus().Inject(cycle);
    }
    fakeClock.AdvanceMs(60000);
    capture->Advance();
    ASSERT_TRUE(capture->Triggered());
    EXPECT_FALSE(capture->Active());
    // It went out within a cycle of the generator's after it was injected.
    EXPECT_GE(capture->Before(), beforeInjection);
    EXPECT_LT(capture->Before(), beforeInjection + 64);
    std::uint8_t trigger[18], next[18];
    ASSERT_TRUE(capture->Sample(capture->Before(), trigger));
    ASSERT_TRUE(capture->Sample(capture->Before() + 1, next));
    EXPECT_EQ(Bits(trigger, 0, 32), kPlanted);
    EXPECT_EQ(Bits(trigger, 128, 8), kCheckCode);
    EXPECT_EQ(Bits(next, 0, 32), 0xCAFEF00Du);
    EXPECT_EQ(Bits(next, 72, 3), 1u); // FRAME released, TRDY and IRDY low
}

} // namespace
