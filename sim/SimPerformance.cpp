#include "sim/SimPerformance.h"

#include "records/SampleRecord.h"
#include "signals/BusKind.h"
#include "sim/SimBoard.h"

#include <algorithm>

namespace sim {

SimPerformance::SimPerformance(SimBoard& board) : board(board) {
    tap = board.Bus().AddTap([this](const std::uint8_t* record, bool transfer) {
        if (measuring)
            meter.Clock(record, transfer);
    });
}

SimPerformance::~SimPerformance() {
    StopMeasuring();
    board.Bus().RemoveTap(tap);
}

std::vector<analyzer::BoardFunction> SimPerformance::Codes() const {
    return {analyzer::BoardFunction::StartPerformance, analyzer::BoardFunction::StopPerformance};
}

std::vector<SimRegion> SimPerformance::Regions() const {
    return {{kReadingAddress, kReadingBytes}};
}

void SimPerformance::Run(analyzer::BoardFunction code) {
    if (code == analyzer::BoardFunction::StartPerformance)
        Start();
    else
        StopMeasuring();
}

void SimPerformance::StopMeasuring() {
    if (!measuring)
        return;
    measuring = false;
    board.Bus().SetVariation(variationBefore);
}

void SimPerformance::Start() {
    std::uint8_t block[kSetupBytes];
    board.Memory().Read(kSetupAddress, block, sizeof block);
    std::array<SimMeterItem, SimBusMeter::kItems> items{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint8_t* entry = block + 1 + 30 * i;
        for (int b = 7; b >= 0; --b) {
            items[i].low = items[i].low << 8 | entry[b];
            items[i].high = items[i].high << 8 | entry[8 + b];
        }
        items[i].cycle = entry[16];
        items[i].type = entry[17];
    }
    const SimBusSetting setting = board.BusSetting();
    meter.Start(signals::BusKindOf(setting.caps), setting.caps.IsPciXMode(), setting.bus.busFrequency,
                block[0], items);
    lastMs = board.Clock().NowMs();
    // The plain traffic is as quick as the protocol allows, so every efficiency would read 100; while
    // measuring, the bus's masters and targets keep the pace of real ones, unless a variation was set.
    if (!measuring) {
        variationBefore = board.Bus().Variation();
        if (variationBefore == 0)
            board.Bus().SetVariation(kVariation);
    }
    measuring = true;
    ++starts;
    const std::uint8_t zeros[kReadingBytes] = {};
    board.Memory().Write(kReadingAddress, zeros, sizeof zeros);
}

void SimPerformance::BeforeRead(std::uint32_t, std::uint32_t) {
    if (measuring)
        Measure();
}

void SimPerformance::Measure() {
    const std::int64_t now = board.Clock().NowMs();
    const std::int64_t due = std::max<std::int64_t>(0, now - lastMs) * kClocksPerMs;
    lastMs = now;
    // The bus runs on to the board's time; what other functions ran meanwhile counts as well.
    std::int64_t clocks = std::min<std::int64_t>(due, kMaxClocks);
    const std::int64_t seen = static_cast<std::int64_t>(meter.WindowClocks());
    if (seen + clocks < kMinClocks)
        clocks = kMinClocks - seen;
    std::uint8_t record[records::kSampleBytes];
    for (std::int64_t i = 0; i < clocks; ++i)
        board.Bus().NextClock(record);
    const auto reading = meter.TakeReading();
    std::uint8_t bytes[kReadingBytes];
    for (std::size_t i = 0; i < reading.size(); ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(reading[i] >> (8 * b));
    board.Memory().Write(kReadingAddress, bytes, sizeof bytes);
}

bool SimPerformance::Measuring() const {
    auto guard = board.Lock();
    return measuring;
}

int SimPerformance::Starts() const {
    auto guard = board.Lock();
    return starts;
}

} // namespace sim
