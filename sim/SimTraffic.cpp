#include "sim/SimTraffic.h"

#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimPinTraffic.h"
#include "sim/SimVmeTraffic.h"
#include "sim/SimVsbTraffic.h"

namespace sim {

SignalSlot::SignalSlot(const signals::SignalCatalogs& catalogs, const std::string& name) {
    if (const signals::BusSignal* signal = catalogs.FindBusSignal(name)) {
        first = signal->sampleBit;
        count = signal->BitCount();
        reversed = signal->reversed;
    }
}

void SignalSlot::Put(std::uint8_t* record, std::uint64_t value) const {
    if (!reversed) {
        records::PutSampleBits(record, first, count, value);
        return;
    }
    // A reversed signal lies in the record in opposite bit order, so its bits go one by one: with
    // count 4, value bit 0 lands at first + 3 and bit 3 at first.
    for (int k = 0; k < count; ++k)
        records::PutSampleBits(record, first + (count - 1 - k), 1, value >> k & 1);
}

std::uint64_t SignalSlot::Get(const std::uint8_t* record) const {
    if (!reversed)
        return records::GetSampleBits(record, first, count);
    std::uint64_t value = 0;
    for (int k = 0; k < count; ++k)
        value |= records::GetSampleBits(record, first + (count - 1 - k), 1) << k;
    return value;
}

std::unique_ptr<SimTraffic> MakeTraffic(const TrafficOptions& options) {
    switch (options.kind) {
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        return std::make_unique<SimVmeTraffic>(options);
    case signals::BusKind::Vsb:
        return std::make_unique<SimVsbTraffic>(options);
    case signals::BusKind::Kite:
    case signals::BusKind::Shrike:
        return std::make_unique<SimPinTraffic>(options);
    case signals::BusKind::Pci:
    default:
        return std::make_unique<SimPciTraffic>(options);
    }
}

void FillWithTraffic(const TrafficOptions& options, std::uint8_t* records, int count,
                     std::uint32_t timeStamp) {
    auto traffic = MakeTraffic(options);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* record = records + static_cast<std::size_t>(i) * records::kSampleBytes;
        traffic->NextClock(record);
        // Stamped after NextClock, so that nothing the generator writes to the record can
        // overwrite the field.
        records::PutSampleBits(record, 110, 18, timeStamp);
    }
}

} // namespace sim
