// The configuration scan's costs, each beside a baseline of the same run:
//   - loading the system's PCI ID database, beside reading its bytes;
//   - looking up a vendor, a device and a class in it, beside the first-match lookup of a name map of
//     the same vendors;
//   - walking a bus of 32 simulated functions with Find and Next through the in-process board, beside
//     the same number of 72-byte reads over the same link.

#include "config/ConfigNameMaps.h"
#include "config/ConfigScan.h"
#include "config/PciIdDatabase.h"
#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimConfigScan.h"
#include "sim/SimLine.h"
#include "sim/SimPciDevice.h"
#include "sim/SimUsbDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <span>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_PciIdDatabaseLoad(benchmark::State& state) {
    const char* path = config::PciIdDatabase::kSystemPath;
    std::ifstream probe(path);
    if (!probe) {
        state.SkipWithError("no PCI ID database on this machine");
        return;
    }
    const auto start = Clock::now();
    std::string bytes((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    const double readSeconds = Seconds(start);
    benchmark::DoNotOptimize(bytes.size());
    std::size_t vendors = 0;
    const auto loop = Clock::now();
    for (auto _ : state) {
        config::PciIdDatabase database;
        std::string error;
        database.Load(path, error);
        vendors = database.VendorCount();
    }
    state.counters["vendors"] = static_cast<double>(vendors);
    state.counters["read_ms"] = readSeconds * 1000;
    // Loading as a multiple of reading the same bytes.
    state.counters["ratio"] = Seconds(loop) / static_cast<double>(state.iterations()) / readSeconds;
}
BENCHMARK(BM_PciIdDatabaseLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PciIdLookup(benchmark::State& state) {
    config::PciIdDatabase database;
    std::string error;
    if (!database.Load(config::PciIdDatabase::kSystemPath, error)) {
        state.SkipWithError("no PCI ID database on this machine");
        return;
    }
    config::NameMap map;
    std::string text;
    for (const auto& [id, name] : database.VendorNames()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x ", id);
        text += hex + name + "\n";
    }
    map.ReadText(text);
    constexpr int kLookups = 1000;
    const auto start = Clock::now();
    std::size_t found = 0;
    for (int i = 0; i < kLookups; ++i)
        found += map.Find(static_cast<std::uint32_t>(0x8086 + i % 7)) != nullptr;
    const double mapSeconds = Seconds(start) / kLookups;
    benchmark::DoNotOptimize(found);
    for (auto _ : state) {
        std::size_t length = 0;
        for (int i = 0; i < kLookups; ++i) {
            const auto vendor = static_cast<std::uint16_t>(0x8086 + i % 7);
            length += database.Vendor(vendor).size() + database.Device(0x8086, 0x1237).size() +
                      database.ClassText(0x060400).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
    state.counters["map_lookup_ns"] = mapSeconds * 1e9;
}
BENCHMARK(BM_PciIdLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A board on the in-process USB line with 32 functions on its bus, and a link to it.
struct ScanRig {
    ScanRig() : board(std::make_shared<sim::SimBoard>()), link(profile, messages, clock, waiter) {
        {
            auto guard = board->Lock();
            board->Add<sim::SimConfigScan>().SetScanMs(0);
            for (int i = 0; i < 32; ++i) {
                sim::SimPciDevice::Setup setup;
                setup.bus = i / 16;
                setup.device = i % 16;
                setup.vendorId = 0x8086;
                setup.deviceId = static_cast<std::uint16_t>(0x1000 + i);
                setup.classCode = 0x020000;
                setup.memoryBase = 0x80000000u + static_cast<std::uint32_t>(i) * 0x1000u;
                setup.memorySize = 0x1000;
                board->Bus().AddDevice(std::make_unique<sim::SimPciDevice>(setup));
            }
        }
        auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
        transport->Open();
        link.Attach(std::move(transport), 0);
    }
    ~ScanRig() { link.Close(); }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    std::shared_ptr<sim::SimBoard> board;
    analyzer::AnalyzerLink link;
};

void BM_ScanBus32(benchmark::State& state) {
    ScanRig rig;
    // Baseline: 32 reads of the 72-byte record alone.
    std::uint8_t record[72];
    const auto start = Clock::now();
    for (int i = 0; i < 32; ++i) {
        auto read = rig.link.CreateCommand(analyzer::LinkCommandId::ReadBlock);
        read->param[0] = 852, read->param[1] = 72;
        read->destination = std::span<std::uint8_t>(record, 72);
        rig.link.RunAndWait(std::move(read));
    }
    const double readsSeconds = Seconds(start);
    int found = 0;
    const auto loop = Clock::now();
    for (auto _ : state) {
        config::ConfigScan scan(rig.link, rig.clock, rig.waiter, rig.messages);
        config::ConfigDeviceRecord device;
        found = 0;
        for (auto o = scan.Run(config::ScanControl::First, device); o.found;
             o = scan.Run(config::ScanControl::Next, device))
            ++found;
    }
    state.counters["devices"] = found;
    state.counters["record_reads_ms"] = readsSeconds * 1000;
    // The walk as a multiple of reading the 32 records alone.
    state.counters["ratio"] = Seconds(loop) / static_cast<double>(state.iterations()) / readsSeconds;
}
BENCHMARK(BM_ScanBus32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
