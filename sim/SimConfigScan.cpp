#include "sim/SimConfigScan.h"

#include "sim/SimBoard.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint8_t kFirst = 1, kNext = 2, kPrevious = 4;
constexpr std::uint8_t kBusy = 0x80, kFound = 0x01;

} // namespace

SimConfigScan::SimConfigScan(SimBoard& board) : board(board) {}

std::vector<analyzer::BoardFunction> SimConfigScan::Codes() const {
    return {analyzer::BoardFunction::StartConfigScan};
}

std::vector<SimRegion> SimConfigScan::Regions() const {
    return {{kStatus, 1}};
}

void SimConfigScan::SetScanMs(int ms) {
    auto guard = board.Lock();
    scanMs = ms;
}

std::uint32_t SimConfigScan::ConfigDword(const Location& at, int offset) {
    SimCycle cycle;
    cycle.space = SimSpace::Config;
    cycle.address = SimCycle::ConfigAddress(at.bus, at.device, at.function, offset);
    cycle.data.assign(4, 0);
    board.Bus().Cycle(cycle);
    return static_cast<std::uint32_t>(cycle.data[0]) | static_cast<std::uint32_t>(cycle.data[1]) << 8 |
           static_cast<std::uint32_t>(cycle.data[2]) << 16 | static_cast<std::uint32_t>(cycle.data[3]) << 24;
}

std::vector<SimConfigScan::Location> SimConfigScan::Present() {
    std::vector<Location> present;
    for (int bus = 0; bus < 256; ++bus)
        for (int device = 0; device < 32; ++device) {
            const Location first{bus, device, 0};
            if ((ConfigDword(first, 0) & 0xFFFF) == 0xFFFF)
                continue;
            present.push_back(first);
            const bool multiFunction = (ConfigDword(first, 0x0C) >> 16) & 0x80;
            for (int function = 1; multiFunction && function < 8; ++function)
                if ((ConfigDword({bus, device, function}, 0) & 0xFFFF) != 0xFFFF)
                    present.push_back({bus, device, function});
        }
    return present;
}

void SimConfigScan::Run(analyzer::BoardFunction) {
    const std::uint8_t control = board.Memory().At(kControl);
    const std::vector<Location> present = Present();
    auto next = present.end();
    if (control == kFirst || !haveCurrent) {
        next = control == kPrevious ? present.end() : present.begin();
    } else if (control == kNext) {
        next = std::upper_bound(present.begin(), present.end(), current);
    } else if (control == kPrevious) {
        auto at = std::lower_bound(present.begin(), present.end(), current);
        next = at == present.begin() ? present.end() : at - 1;
    }
    found = next != present.end();
    if (found) {
        current = *next;
        haveCurrent = true;
        WriteRecord(current);
    }
    running = true;
    doneAt = board.Clock().NowMs() + scanMs;
    board.Memory().Set(kStatus, kBusy);
}

void SimConfigScan::WriteRecord(const Location& at) {
    std::uint8_t record[kRecordBytes] = {};
    for (int dword = 0; dword < 16; ++dword) {
        const std::uint32_t value = ConfigDword(at, dword * 4);
        for (int i = 0; i < 4; ++i)
            record[dword * 4 + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    const std::uint32_t location = 0x80000000u | static_cast<std::uint32_t>(at.bus) << 16 |
                                   static_cast<std::uint32_t>(at.device) << 11 |
                                   static_cast<std::uint32_t>(at.function) << 8;
    for (int i = 0; i < 4; ++i)
        record[64 + i] = static_cast<std::uint8_t>(location >> (8 * i));
    board.Memory().Write(kRecord, record, kRecordBytes);
}

void SimConfigScan::BeforeRead(std::uint32_t, std::uint32_t) {
    if (!running || board.Clock().NowMs() < doneAt)
        return;
    running = false;
    const auto status = found ? static_cast<std::uint8_t>(kFound | (current.function & 7) << 1) : 0;
    board.Memory().Set(kStatus, status);
}

} // namespace sim
