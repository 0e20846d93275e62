#include "trace/BusTransactions.h"

#include "records/SampleRecord.h"
#include "signals/CatalogTypes.h"
#include "signals/DecodeKind.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalDecoder.h"
#include "signals/SignalTypes.h"
#include "trace/CVantorDoc.h"

#include <algorithm>
#include <optional>

namespace trace {

namespace {

using signals::DecodeKind;

constexpr int kAttributePhaseBit = 93;

// Sample bits read as one value, bit j of the value from the j-th bit; a run of bits in one read.
class Field {
public:
    Field() = default;
    explicit Field(std::vector<int> bits) : bits(std::move(bits)) {
        contiguous = !this->bits.empty() && this->bits.size() <= 64 &&
                     this->bits.back() - this->bits.front() + 1 == static_cast<int>(this->bits.size());
    }
    static Field Of(const signals::BusSignal* signal) {
        std::vector<int> bits;
        if (signal != nullptr)
            for (int k = 0; k < signal->BitCount(); ++k)
                bits.push_back(signal->SampleBitOf(k));
        std::sort(bits.begin(), bits.end());
        return Field(std::move(bits));
    }

    bool Present() const { return !bits.empty(); }
    std::uint64_t Read(const std::uint8_t* record) const {
        if (contiguous) {
            // The bytes that hold the run, little end first, then one shift and mask.
            const int first = bits.front();
            const int width = static_cast<int>(bits.size());
            const int lastByte = std::min((first + width - 1) / 8, records::kSampleBytes - 1);
            unsigned __int128 window = 0;
            for (int k = lastByte; k >= first / 8; --k)
                window = window << 8 | record[k];
            const std::uint64_t value = static_cast<std::uint64_t>(window >> (first % 8));
            return width >= 64 ? value : value & ((std::uint64_t{1} << width) - 1);
        }
        std::uint64_t value = 0;
        for (std::size_t j = 0; j < bits.size() && j < 64; ++j)
            value |= static_cast<std::uint64_t>(records::SampleBit(record, bits[j])) << j;
        return value;
    }
    // A line of one bit; a missing line reads as released (high).
    bool High(const std::uint8_t* record) const {
        return bits.empty() || records::SampleBit(record, bits[0]);
    }
    int Width() const { return static_cast<int>(bits.size()); }

private:
    std::vector<int> bits;
    bool contiguous = false;
};

// The first decoded entry of one of `kinds` that applies to the board.
const signals::DecodedSignal* FindEntry(const signals::SignalCatalogs& catalogs,
                                        const analyzer::BoardCapabilities& board,
                                        std::initializer_list<DecodeKind> kinds, const char* name = nullptr) {
    for (const signals::DecodedSignal& entry : catalogs.DecodedSignals()) {
        if (name != nullptr && entry.name.rfind(name, 0) != 0)
            continue;
        if (std::find(kinds.begin(), kinds.end(), entry.decodeKind) == kinds.end())
            continue;
        if (signals::ApplicabilityHolds(entry.applicability, board))
            return &entry;
    }
    return nullptr;
}

Field FieldOf(const signals::DecodedSignal* entry) {
    if (entry == nullptr)
        return {};
    // Value entries carry their width template as their one pattern, so the members are its bits.
    return Field(entry->MemberBits());
}

} // namespace

const char* TransactionEndText(TransactionEnd end) {
    switch (end) {
    case TransactionEnd::Normal:
        return "normal";
    case TransactionEnd::Retry:
        return "retry";
    case TransactionEnd::Disconnect:
        return "disconnect";
    case TransactionEnd::MasterAbort:
        return "master abort";
    case TransactionEnd::TargetAbort:
        return "target abort";
    case TransactionEnd::BusError:
        return "bus error";
    case TransactionEnd::NoData:
        return "no data";
    case TransactionEnd::Incomplete:
        return "incomplete";
    }
    return "";
}

std::uint64_t BusTransaction::ContentHash() const {
    // FNV-1a over the compared fields.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(commandCode);
    mix(address);
    mix(static_cast<std::uint64_t>(addressModifier));
    mix(attribute);
    mix(static_cast<std::uint64_t>(end));
    for (const DataPhase& d : data) {
        mix(d.data);
        mix(d.byteEnables);
    }
    return h;
}

// The lines and fields the walks read, taken from the catalogs once.
struct BusTransactions::Lines {
    signals::BusKind kind = signals::BusKind::Pci;
    Field command, address, data, attribute, addressModifier, time;
    std::optional<signals::SignalDecoder> commandDecoder;
    std::vector<const std::string*> commandNames; // by raw command bits, when few enough
    // PCI
    Field addressPhase, byteEnables, frame, irdy, trdy, devsel, stop;
    // VME
    Field as, ds, dtack, berr;
    // VSB
    Field ack, err, pas;
    // Connector boards: every pin.
    std::vector<int> pins;

    const std::string& CommandName(std::uint32_t code) const {
        static const std::string kNone;
        if (code < commandNames.size())
            return commandNames[code] ? *commandNames[code] : kNone;
        return kNone;
    }
};

BusTransactions::BusTransactions(const signals::SignalCatalogs& catalogs,
                                 const analyzer::BoardCapabilities& board)
    : lines(std::make_unique<Lines>()), board(board) {
    Lines& l = *lines;
    l.kind = catalogs.Kind();
    auto bus = [&catalogs](const char* name) { return Field::Of(catalogs.FindBusSignal(name)); };
    const signals::DecodedSignal* command = FindEntry(catalogs, board, {DecodeKind::Command}, "COMMAND");
    l.command = FieldOf(command);
    if (command != nullptr && l.command.Width() <= 12) {
        l.commandDecoder.emplace(*command);
        const std::uint32_t codes = 1u << l.command.Width();
        l.commandNames.assign(codes, nullptr);
        for (std::uint32_t code = 0; code < codes; ++code) {
            const std::uint8_t value[2] = {static_cast<std::uint8_t>(code),
                                           static_cast<std::uint8_t>(code >> 8)};
            const std::uint16_t match =
                l.commandDecoder->DecodeGroup(value, nullptr, 2, static_cast<int>(signals::ListKind::State));
            l.commandNames[code] = l.commandDecoder->PatternName(match);
        }
    }
    l.address = FieldOf(
        FindEntry(catalogs, board, {DecodeKind::Address, DecodeKind::VmeAddress, DecodeKind::VsbAddress}));
    l.data =
        FieldOf(FindEntry(catalogs, board, {DecodeKind::Data, DecodeKind::VmeData, DecodeKind::VsbData}));
    l.attribute = FieldOf(FindEntry(catalogs, board, {DecodeKind::Attribute}));
    l.time = bus("TIME");
    l.addressPhase = bus("ADR/DATA");
    l.byteEnables = bus("C/BE");
    l.frame = bus("FRAME");
    l.irdy = bus("IRDY");
    l.trdy = bus("TRDY");
    l.devsel = bus("DEVSEL");
    l.stop = bus("BSTOP");
    l.as = bus("AS");
    l.ds = bus("DS");
    l.dtack = bus("DTACK");
    l.berr = bus("BERR");
    l.addressModifier = bus("AM");
    l.ack = bus("ACK");
    l.err = bus("ERR");
    l.pas = bus("PAS");
    for (const signals::BusSignal& signal : catalogs.BusSignals()) {
        if (signal.name == "TIME" || signal.name == "CLK" || signal.name == "EXT" || signal.name == "VIGILOR")
            continue;
        for (int k = 0; k < signal.BitCount(); ++k)
            l.pins.push_back(signal.SampleBitOf(k));
    }
    std::sort(l.pins.begin(), l.pins.end());
    l.pins.erase(std::unique(l.pins.begin(), l.pins.end()), l.pins.end());
    l.pins.erase(std::remove_if(l.pins.begin(), l.pins.end(), [](int b) { return b >= 128; }), l.pins.end());
}

BusTransactions::~BusTransactions() = default;

std::vector<BusTransaction> BusTransactions::Of(const CVantorDoc& doc) {
    const TraceDocContext& context = doc.Context();
    if (context.catalogs == nullptr || doc.SampleCount() <= 0)
        return {};
    const BusTransactions builder(*context.catalogs, context.board);
    return builder.Build(doc.Sample(0), static_cast<std::uint32_t>(doc.SampleCount()));
}

std::vector<BusTransaction> BusTransactions::Build(const std::uint8_t* records, std::uint32_t count) const {
    if (records == nullptr || count == 0)
        return {};
    std::vector<BusTransaction> out;
    switch (lines->kind) {
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        out = BuildVme(records, count);
        break;
    case signals::BusKind::Vsb:
        out = BuildVsb(records, count);
        break;
    case signals::BusKind::Kite:
    case signals::BusKind::Shrike:
        out = BuildPins(records, count);
        break;
    case signals::BusKind::Pci:
        out = BuildPci(records, count);
        break;
    }
    for (std::size_t k = 1; k < out.size(); ++k)
        out[k].sincePrevious = out[k].startTime - out[k - 1].startTime;
    return out;
}

void BusTransactions::StartAt(BusTransaction& t, const std::uint8_t* record, std::int32_t index) const {
    const Lines& l = *lines;
    t.firstSample = t.lastSample = index;
    t.commandCode = static_cast<std::uint32_t>(l.command.Read(record));
    t.command = l.CommandName(t.commandCode);
    t.address = l.address.Read(record);
}

namespace {

// The running time of the walk: each sample's stamp is the time since the sample before it.
class Clock {
public:
    explicit Clock(const Field& time) : time(time) {}
    void Step(const std::uint8_t* record, std::uint32_t index) {
        if (index == 0 || !time.Present())
            return;
        const std::uint64_t stamp = time.Read(record);
        std::uint64_t scale = 1;
        for (std::uint64_t u = stamp & 3; u > 0; --u)
            scale *= 1000;
        now += (stamp >> 2) * scale;
    }
    std::uint64_t Now() const { return now; }

private:
    const Field& time;
    std::uint64_t now = 0;
};

void Close(std::vector<BusTransaction>& out, BusTransaction& t, std::uint64_t endTime) {
    t.duration = endTime - t.startTime;
    out.push_back(std::move(t));
    t = BusTransaction();
}

} // namespace

std::vector<BusTransaction> BusTransactions::BuildPci(const std::uint8_t* records,
                                                      std::uint32_t count) const {
    const Lines& l = *lines;
    const bool pciX = board.IsPciXMode();
    std::vector<BusTransaction> out;
    BusTransaction t;
    bool open = false;   // a transaction has begun and not ended
    bool active = false; // ... and its handshake is still running
    bool sawIrdy = false;
    std::uint64_t lastTime = 0;
    Clock clock(l.time);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = records + static_cast<std::size_t>(i) * records::kSampleBytes;
        clock.Step(r, i);
        const bool attributePhase = pciX && records::SampleBit(r, kAttributePhaseBit);
        if (!attributePhase && l.addressPhase.Present() && l.addressPhase.High(r)) {
            if (open) {
                if (active)
                    t.end = t.data.empty() ? TransactionEnd::NoData : TransactionEnd::Normal;
                Close(out, t, lastTime);
            }
            StartAt(t, r, static_cast<std::int32_t>(i));
            t.startTime = lastTime = clock.Now();
            open = active = true;
            sawIrdy = false;
            continue;
        }
        if (!active)
            continue;
        t.lastSample = static_cast<std::int32_t>(i);
        lastTime = clock.Now();
        if (attributePhase) {
            t.attribute = static_cast<std::uint32_t>(l.attribute.Read(r));
            continue;
        }
        const bool irdy = !l.irdy.High(r), trdy = !l.trdy.High(r), stop = !l.stop.High(r);
        const bool devsel = !l.devsel.High(r), frame = !l.frame.High(r);
        sawIrdy = sawIrdy || irdy;
        if (irdy && trdy) {
            t.data.push_back({l.data.Read(r), static_cast<std::uint8_t>(l.byteEnables.Read(r)),
                              static_cast<std::int32_t>(i)});
            if (stop)
                t.end = TransactionEnd::Disconnect;
            else if (!frame)
                t.end = TransactionEnd::Normal;
            else
                continue;
            active = false;
        } else if (stop) {
            t.end = !devsel ? TransactionEnd::TargetAbort
                            : (t.data.empty() ? TransactionEnd::Retry : TransactionEnd::Disconnect);
            active = false;
        } else if (sawIrdy && !frame && !irdy && !devsel && t.data.empty()) {
            t.end = TransactionEnd::MasterAbort;
            active = false;
        }
    }
    if (open) {
        if (active)
            t.end = TransactionEnd::Incomplete;
        Close(out, t, lastTime);
    }
    return out;
}

std::vector<BusTransaction> BusTransactions::BuildVme(const std::uint8_t* records,
                                                      std::uint32_t count) const {
    const Lines& l = *lines;
    std::vector<BusTransaction> out;
    BusTransaction t;
    bool open = false;
    bool acknowledged = false; // the sample before was a data acknowledge of the open transaction
    const std::uint8_t* previous = nullptr;
    std::uint64_t lastTime = 0;
    Clock clock(l.time);
    const std::uint64_t idleStrobes = (1u << l.ds.Width()) - 1;
    auto finish = [&] {
        if (t.end == TransactionEnd::Incomplete)
            t.end = t.data.empty() ? TransactionEnd::NoData : TransactionEnd::Normal;
        Close(out, t, lastTime);
        open = false;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = records + static_cast<std::size_t>(i) * records::kSampleBytes;
        clock.Step(r, i);
        const bool as = !l.as.High(r), dtack = !l.dtack.High(r), berr = !l.berr.High(r);
        const std::uint64_t strobes = l.ds.Read(r);
        const bool strobed = strobes != idleStrobes;
        if (!as) {
            if (open)
                finish();
            acknowledged = false;
            previous = r;
            continue;
        }
        // A transfer clock samples back-to-back cycles without AS released in between: an address sample
        // right after an acknowledge that names another address, modifier or command begins a new one.
        const bool addressSample = !strobed && !dtack && !berr;
        bool begins = previous == nullptr || l.as.High(previous);
        if (!begins && open && acknowledged && addressSample)
            begins = l.address.Read(r) != l.address.Read(previous) ||
                     l.addressModifier.Read(r) != l.addressModifier.Read(previous) ||
                     l.command.Read(r) != l.command.Read(previous);
        previous = r;
        if (begins) {
            if (open)
                finish();
            StartAt(t, r, static_cast<std::int32_t>(i));
            t.addressModifier = static_cast<std::int32_t>(l.addressModifier.Read(r));
            t.startTime = lastTime = clock.Now();
            open = true;
            acknowledged = false;
            continue;
        }
        if (!open || t.end != TransactionEnd::Incomplete)
            continue;
        t.lastSample = static_cast<std::int32_t>(i);
        lastTime = clock.Now();
        if (berr) {
            t.end = TransactionEnd::BusError;
            acknowledged = true;
            continue;
        }
        if (dtack && strobed) {
            const DataPhase phase{l.data.Read(r), static_cast<std::uint8_t>(strobes),
                                  static_cast<std::int32_t>(i)};
            // A beat sampled on several clocks is one data phase.
            if (!(acknowledged && !t.data.empty() && t.data.back() == phase &&
                  l.address.Read(r) ==
                      l.address.Read(records +
                                     static_cast<std::size_t>(t.data.back().sample) * records::kSampleBytes)))
                t.data.push_back(phase);
            acknowledged = true;
        } else {
            acknowledged = dtack && acknowledged;
        }
    }
    if (open) {
        const bool ended = t.end != TransactionEnd::Incomplete;
        Close(out, t, lastTime);
        if (!ended)
            out.back().end = TransactionEnd::Incomplete;
    }
    return out;
}

std::vector<BusTransaction> BusTransactions::BuildVsb(const std::uint8_t* records,
                                                      std::uint32_t count) const {
    const Lines& l = *lines;
    std::vector<BusTransaction> out;
    BusTransaction t;
    bool open = false, active = false, acknowledged = false;
    std::uint64_t lastTime = 0;
    Clock clock(l.time);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = records + static_cast<std::size_t>(i) * records::kSampleBytes;
        clock.Step(r, i);
        if (l.addressPhase.High(r) && l.addressPhase.Present()) {
            if (open) {
                if (active)
                    t.end = t.data.empty() ? TransactionEnd::NoData : TransactionEnd::Normal;
                Close(out, t, lastTime);
            }
            StartAt(t, r, static_cast<std::int32_t>(i));
            t.startTime = lastTime = clock.Now();
            open = active = true;
            acknowledged = false;
            continue;
        }
        if (!active)
            continue;
        const bool ack = !l.ack.High(r), err = !l.err.High(r), pas = !l.pas.High(r);
        t.lastSample = static_cast<std::int32_t>(i);
        lastTime = clock.Now();
        if (err) {
            t.end = TransactionEnd::BusError;
            active = false;
        } else if (ack) {
            const DataPhase phase{l.data.Read(r), 0, static_cast<std::int32_t>(i)};
            if (!(acknowledged && !t.data.empty() && t.data.back() == phase))
                t.data.push_back(phase);
            acknowledged = true;
        } else {
            acknowledged = false;
            if (!pas) {
                t.end = t.data.empty() ? TransactionEnd::NoData : TransactionEnd::Normal;
                active = false;
            }
        }
    }
    if (open) {
        if (active)
            t.end = TransactionEnd::Incomplete;
        Close(out, t, lastTime);
    }
    return out;
}

std::vector<BusTransaction> BusTransactions::BuildPins(const std::uint8_t* records,
                                                       std::uint32_t count) const {
    const Lines& l = *lines;
    std::vector<BusTransaction> out;
    Clock clock(l.time);
    std::uint64_t low = 0, high = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = records + static_cast<std::size_t>(i) * records::kSampleBytes;
        clock.Step(r, i);
        std::uint64_t lo = 0, hi = 0;
        for (int bit : l.pins)
            (bit < 64 ? lo : hi) |= static_cast<std::uint64_t>(records::SampleBit(r, bit)) << (bit % 64);
        if (i > 0 && lo == low && hi == high) {
            out.back().lastSample = static_cast<std::int32_t>(i);
            out.back().duration = clock.Now() - out.back().startTime;
            continue;
        }
        low = lo;
        high = hi;
        BusTransaction t;
        t.firstSample = t.lastSample = static_cast<std::int32_t>(i);
        t.command = "Pins";
        t.address = hi;
        t.data.push_back({lo, 0, static_cast<std::int32_t>(i)});
        t.end = TransactionEnd::Normal;
        t.startTime = clock.Now();
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace trace
