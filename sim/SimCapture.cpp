#include "sim/SimCapture.h"

#include "link/BoardModel.h"
#include "records/SampleRecord.h"
#include "signals/BusKind.h"
#include "sim/SimBoard.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

using analyzer::BoardFunction;

constexpr std::uint32_t kStatusAddress = 425;
constexpr std::uint32_t kSearchControlAddress = 440;
constexpr std::uint32_t kSearchSampleAddress = 441;
constexpr std::uint32_t kSearchPatternAddress = 445;
constexpr int kTimeBit = 110;
constexpr int kTimeBits = 18;
constexpr int kZoomTrigger = 255;
constexpr int kZoomRecords = 511;

// A time as the 18-bit time stamp field holds it: a 16-bit count and a 2-bit unit (1000^unit of the
// base unit). Returns the field and sets `amount` to the time it stands for.
std::uint32_t TimeField(std::int64_t value, std::int64_t& amount) {
    std::int64_t scale = 1;
    for (std::uint32_t unit = 0; unit < 4; ++unit, scale *= 1000) {
        const std::int64_t count = value / scale;
        if (count <= 0xFFFF || unit == 3) {
            const std::int64_t kept = std::min<std::int64_t>(count, 0xFFFF);
            amount = kept * scale;
            return static_cast<std::uint32_t>(kept) << 2 | unit;
        }
    }
    amount = 0;
    return 0;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

SimCapture::SimCapture(SimBoard& board) : board(board) {
    WriteStatus();
}

std::vector<BoardFunction> SimCapture::Codes() const {
    return {BoardFunction::StartCapture,
            BoardFunction::StopCapture,
            BoardFunction::StartSearch,
            BoardFunction::ReadSamplesBeforeTrigger,
            BoardFunction::ReadSamplesFromTrigger,
            BoardFunction::ReadPowerZoomFirst,
            BoardFunction::ReadPowerZoomSecond};
}

std::vector<SimRegion> SimCapture::Regions() const {
    return {{kStatusAddress, 9}};
}

void SimCapture::Run(BoardFunction code) {
    switch (code) {
    case BoardFunction::StartCapture:
        Start();
        break;
    case BoardFunction::StopCapture:
        Stop();
        break;
    case BoardFunction::StartSearch:
        Search();
        break;
    default:
        break;
    }
}

void SimCapture::BeforeRead(std::uint32_t, std::uint32_t) {
    AdvanceTo(board.Clock().NowMs());
    WriteStatus();
}

void SimCapture::SetSamplesPerSecond(double rate) {
    auto guard = board.Lock();
    samplesPerSecond = rate;
}

// ---- Capturing ------------------------------------------------------------------------------------

void SimCapture::Start() {
    const ParamMemory& memory = board.Memory();
    setup = SimTraceSetup::Read(memory);
    const SimBusSetting setting = board.BusSetting();
    sequencer = std::make_unique<SimSequencer>(setup, setting.caps.IsKestrel() ? 4 : 8,
                                               ::sequencer::ComparatorsOf(signals::BusKindOf(setting.caps)));
    board.Bus().RestartTraffic();
    powerZoom = !setting.caps.IsMerlinClass() && setting.modelId != analyzer::kKestrel;

    bufferSamples = std::max(64, board.Config().bufferSizeK * 1024);
    switch (setup.triggerValue) {
    case 3:
        preCapacity = 0;
        break;
    case 4:
        preCapacity = bufferSamples / 4;
        break;
    case 1:
        preCapacity = bufferSamples / 4 * 3;
        break;
    case 2:
        preCapacity = bufferSamples - 1;
        break;
    default:
        preCapacity = bufferSamples / 2;
        break;
    }
    postCapacity = bufferSamples - preCapacity;
    ring.assign(static_cast<std::size_t>(preCapacity) * records::kSampleBytes, 0);
    post.assign(static_cast<std::size_t>(postCapacity) * records::kSampleBytes, 0);
    ringHead = 0;
    preStored = 0;
    postStored = 0;
    before = 0;
    triggered = full = false;

    const int mhz = setting.bus.busFrequency > 0 ? setting.bus.busFrequency : 33;
    busPs = 1000000 / mhz;
    samplePs =
        setup.clockValue >= 3 && setup.clockValue <= 15 ? std::int64_t{7500} << (setup.clockValue - 3) : 0;
    busTimePs = sampleTimePs = 0;
    lastKeptNs = 0;
    busState.fill(0);

    lastMs = board.Clock().NowMs();
    carry = 0;
    started = active = true;
    WriteStatus();
}

void SimCapture::Stop() {
    if (active)
        AdvanceTo(board.Clock().NowMs());
    active = false;
    WriteStatus();
}

void SimCapture::AdvanceTo(std::int64_t nowMs) {
    if (!active)
        return;
    const double rate = samplesPerSecond > 0 ? samplesPerSecond : bufferSamples / 4.0;
    const double due = static_cast<double>(nowMs - lastMs) * rate / 1000.0 + carry;
    lastMs = nowMs;
    // After a long time without a status read, one buffer's worth is enough to fill it; more would only keep
    // the board from answering.
    const double limit = static_cast<double>(bufferSamples) + 1024;
    const std::int64_t n = static_cast<std::int64_t>(std::min(due, limit));
    carry = due < limit ? due - static_cast<double>(n) : 0;
    std::uint8_t record[records::kSampleBytes];
    for (std::int64_t i = 0; i < n && active; ++i) {
        Produce(record);
        Keep(record);
    }
}

void SimCapture::Produce(std::uint8_t* record) {
    if (samplePs > 0) {
        // A fixed period samples whatever the bus holds; long periods skip bus clocks in a jump.
        sampleTimePs += samplePs;
        for (int steps = 0; busTimePs + busPs <= sampleTimePs && steps < 64; ++steps) {
            board.Bus().NextClock(busState.data());
            busTimePs += busPs;
        }
        if (busTimePs + busPs <= sampleTimePs)
            busTimePs = sampleTimePs - (sampleTimePs - busTimePs) % busPs;
        std::copy(busState.begin(), busState.end(), record);
        return;
    }
    for (int clocks = 0;; ++clocks) {
        const bool transfer = board.Bus().NextClock(record);
        sampleTimePs += busPs;
        if (setup.clockValue != 1 || transfer || clocks >= 10000)
            return;
    }
}

void SimCapture::Keep(std::uint8_t* record) {
    std::int64_t amount = 0;
    const std::uint32_t field = TimeField(sampleTimePs / 1000 - lastKeptNs, amount);
    records::PutSampleBits(record, kTimeBit, kTimeBits, field);

    const SimSequencer::Result step = sequencer->Next(record);
    if (!triggered) {
        if (step.trigger) {
            triggered = true;
            before = static_cast<int>(std::min<std::int64_t>(preStored, preCapacity));
            std::memcpy(post.data(), record, records::kSampleBytes);
            postStored = 1;
            lastKeptNs += amount;
        } else if (step.store && preCapacity > 0) {
            std::memcpy(ring.data() + static_cast<std::size_t>(ringHead) * records::kSampleBytes, record,
                        records::kSampleBytes);
            ringHead = (ringHead + 1) % preCapacity;
            ++preStored;
            lastKeptNs += amount;
        }
    } else if (step.store) {
        std::memcpy(post.data() + static_cast<std::size_t>(postStored) * records::kSampleBytes, record,
                    records::kSampleBytes);
        ++postStored;
        lastKeptNs += amount;
    }
    if (triggered && postStored >= postCapacity) {
        full = true;
        active = false;
    }
}

void SimCapture::WriteStatus() {
    std::uint8_t status[9] = {};
    const int level = sequencer ? sequencer->Level() : 0;
    status[0] = static_cast<std::uint8_t>((level & 7) | (full ? 0x10 : 0) | (triggered ? 0x20 : 0) |
                                          (active ? 0x80 : 0));
    const std::uint32_t b = static_cast<std::uint32_t>(started ? Before() : 0);
    const std::uint32_t a = static_cast<std::uint32_t>(started ? After() : 0);
    const std::uint32_t occurrences = sequencer ? static_cast<std::uint32_t>(sequencer->Occurrences()) : 0;
    for (int i = 0; i < 3; ++i) {
        status[1 + i] = static_cast<std::uint8_t>(b >> (8 * i));
        status[4 + i] = static_cast<std::uint8_t>(a >> (8 * i));
    }
    status[7] = static_cast<std::uint8_t>(occurrences);
    status[8] = static_cast<std::uint8_t>(occurrences >> 8);
    board.Memory().Write(kStatusAddress, status, sizeof status);
}

// ---- The buffer -----------------------------------------------------------------------------------

int SimCapture::Count() const {
    if (!started)
        return 0;
    if (triggered)
        return before + postStored;
    return static_cast<int>(std::min<std::int64_t>(preStored, preCapacity));
}

const std::uint8_t* SimCapture::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    const int held = triggered ? before : Count();
    if (index < held) {
        const int slot = ((ringHead - held + index) % preCapacity + preCapacity) % preCapacity;
        return ring.data() + static_cast<std::size_t>(slot) * records::kSampleBytes;
    }
    return post.data() + static_cast<std::size_t>(index - before) * records::kSampleBytes;
}

void SimCapture::ReadSamples(BoardFunction code, std::uint32_t distance, std::uint32_t count,
                             std::uint8_t* out) {
    const int b = Before();
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint8_t* record = out + static_cast<std::size_t>(k) * records::kSampleBytes;
        std::memset(record, 0, records::kSampleBytes);
        const std::int64_t offset = static_cast<std::int64_t>(k);
        switch (code) {
        case BoardFunction::ReadSamplesBeforeTrigger:
            if (const std::uint8_t* s =
                    At(static_cast<int>(b - static_cast<std::int64_t>(distance) + offset)))
                std::memcpy(record, s, records::kSampleBytes);
            break;
        case BoardFunction::ReadSamplesFromTrigger:
            if (const std::uint8_t* s =
                    At(static_cast<int>(b + static_cast<std::int64_t>(distance) + offset)))
                std::memcpy(record, s, records::kSampleBytes);
            break;
        case BoardFunction::ReadPowerZoomFirst:
            PowerZoomRecord(static_cast<int>(kZoomTrigger - static_cast<std::int64_t>(distance) + offset),
                            record);
            break;
        case BoardFunction::ReadPowerZoomSecond:
            PowerZoomRecord(static_cast<int>(kZoomTrigger + static_cast<std::int64_t>(distance) + offset),
                            record);
            break;
        default:
            break;
        }
    }
}

void SimCapture::PowerZoomRecord(int index, std::uint8_t* out) const {
    if (!powerZoom || !triggered || index < 0 || index >= kZoomRecords)
        return;
    // The power zoom clock samples the same bus faster: each bus sample spans several zoom samples.
    const std::int64_t zoomPs = std::int64_t{1875} << std::min<int>(setup.zoomValue, 7);
    const std::int64_t periodPs = samplePs > 0 ? samplePs : busPs;
    const std::int64_t source = before + FloorDiv((index - kZoomTrigger) * zoomPs, periodPs);
    const std::uint8_t* s = At(static_cast<int>(std::clamp<std::int64_t>(source, 0, Count() - 1)));
    if (!s)
        return;
    std::memcpy(out, s, records::kSampleBytes);
    std::int64_t amount = 0;
    records::PutSampleBits(out, kTimeBit, kTimeBits, TimeField(zoomPs, amount));
}

void SimCapture::Search() {
    ParamMemory& memory = board.Memory();
    const bool backward = (memory.At(kSearchControlAddress) & 1) != 0;
    std::uint8_t sample[4];
    memory.Read(kSearchSampleAddress, sample, 4);
    std::uint8_t pattern[30];
    memory.Read(kSearchPatternAddress, pattern, 30);
    const int b = Before();
    const int distance = sample[1] | sample[2] << 8 | sample[3] << 16;
    const int start = (sample[0] & 2) ? b + distance : b - distance;
    const int count = Count();
    int found = -1;
    for (int i = start; i >= 0 && i < count; i += backward ? -1 : 1) {
        const std::uint8_t* s = At(i);
        bool match = true;
        for (int k = 0; k < 15 && match; ++k)
            match = (s[k] & pattern[2 * k + 1]) == (pattern[2 * k] & pattern[2 * k + 1]);
        if (match) {
            found = i;
            break;
        }
    }
    std::uint8_t status[4] = {0, 0, 0, 0};
    if (found >= 0) {
        const int d = found >= b ? found - b : b - found;
        status[0] = static_cast<std::uint8_t>(1 | (found >= b ? 2 : 0));
        status[1] = static_cast<std::uint8_t>(d);
        status[2] = static_cast<std::uint8_t>(d >> 8);
        status[3] = static_cast<std::uint8_t>(d >> 16);
    }
    memory.Write(kSearchSampleAddress, status, 4);
}

// ---- For tests and tools --------------------------------------------------------------------------

bool SimCapture::Active() const {
    auto guard = board.Lock();
    return active;
}

bool SimCapture::Triggered() const {
    auto guard = board.Lock();
    return triggered;
}

int SimCapture::Before() const {
    auto guard = board.Lock();
    if (triggered)
        return before;
    return std::max(0, Count() - 1);
}

int SimCapture::After() const {
    auto guard = board.Lock();
    return triggered ? postStored - 1 : 0;
}

int SimCapture::BufferSamples() const {
    auto guard = board.Lock();
    return bufferSamples;
}

void SimCapture::Advance() {
    auto guard = board.Lock();
    AdvanceTo(board.Clock().NowMs());
    WriteStatus();
}

bool SimCapture::Sample(int index, std::uint8_t* out) const {
    auto guard = board.Lock();
    const std::uint8_t* s = At(index);
    if (!s)
        return false;
    std::memcpy(out, s, records::kSampleBytes);
    return true;
}

} // namespace sim
