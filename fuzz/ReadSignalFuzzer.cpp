// Feeds arbitrary bytes to the Signal record reader: every list it builds must survive grouping,
// decoding, an update from samples, its value texts and being written again, without a crash or an
// unbounded allocation.
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalRecords.h"
#include "signals/SignalUpdate.h"
#include "signals/ValueText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Built on the first call and shared by every later input, so the cost of BuildCatalogs is paid
// once per process; the const reference keeps one input from changing what the next one sees.
const signals::SignalCatalogs& Catalogs() {
    static const signals::SignalCatalogs catalogs = [] {
        signals::SignalCatalogs c;
        c.BuildCatalogs(signals::BusKind::Pci);
        return c;
    }();
    return catalogs;
}

const std::vector<std::uint8_t>& Samples() {
    // Holds kMaxRecordSamples records of 18 bytes, the most that an update may read. The bytes are
    // the same in every run, so a crash can be reproduced. The i >> 7 term keeps the pattern from
    // repeating every 256 bytes: byte 0 is 0, but byte 256 is 2.
    static const std::vector<std::uint8_t> samples = [] {
        std::vector<std::uint8_t> s(std::size_t(signals::kMaxRecordSamples) * 18);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::uint8_t>(i * 131 + (i >> 7));
        return s;
    }();
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte holds options, so an empty input has none to read and size - 1 below would
    // wrap around.
    if (size == 0)
        return 0;
    static const signals::ListKind kinds[] = {signals::ListKind::Waveform, signals::ListKind::State,
                                              signals::ListKind::TracePattern,
                                              signals::ListKind::StimulusPattern};
    signals::SignalList list(kinds[data[0] % 4]);
    records::RecordFileReader reader(records::kStimulusFile);
    reader.OpenBytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::vector<std::string> fields;
    // The limit on list entries bounds the time and memory that one input can take.
    while (reader.NextRecord(fields) && list.Size() < 512) {
        if (fields[0] == "Signal" && fields.size() >= 2 && fields[1] != "Name")
            signals::ReadSignal(fields, reader, list, Catalogs());
    }
    signals::FinishReadList(list);

    std::uint32_t most = 0;
    for (const auto& s : list)
        most = std::max(most, s->NumSamples());
    // Samples() has no bytes beyond this many samples, so a longer signal must stop here, before
    // the update reads past the buffer.
    if (most > signals::kMaxRecordSamples)
        __builtin_trap();
    signals::UpdateFromSamples(list, 0, most, Samples().data());

    std::vector<std::uint8_t> value, mask;
    for (const auto& s : list) {
        const std::uint32_t n = std::min<std::uint32_t>(s->NumSamples(), 64);
        for (std::uint32_t i = 0; i < n; ++i) {
            (void)s->DataBit(i);
            (void)s->DecodedValue(i);
            if (s->IsStart()) {
                // Cleared for each sample, so no bits carry over from the previous one.
                value.assign(s->GroupBytes() + 1, 0);
                mask.assign(s->GroupBytes() + 1, 0);
                s->GroupValue(i, value.data());
                s->GroupMaskValue(i, mask.data());
                (void)signals::ValueText(value.data(), s->groupBitCount, s->radix,
                                         s->HasGroupMask() ? mask.data() : nullptr);
            }
        }
    }
    (void)signals::ListRecords(list, (data[0] & 4) != 0);
    // Bit 2 of the first byte sets the flag here, while the low two bits chose the list kind: 6
    // gives TracePattern with the flag on.
    return 0;
}
