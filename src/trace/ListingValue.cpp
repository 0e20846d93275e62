/*
 * Makes the text of state listing cells and says what that text depends on. ListingValueText
 * settles the marker, accumulated time, name and filtered time columns itself and passes the other
 * decoded kinds to BusCycleText, which reads the sample's bus phase from its record to decide
 * whether the cell is filled. ListingCellBits repeats those rules as a set of record bits, so a
 * rule changed in one must be changed in the other, or a walk over the samples misses places where
 * the text changes. ListingValueChars bounds the width of the same texts.
 */
#include "trace/ListingValue.h"

#include "platform/Format.h"
#include "records/SampleRecord.h"
#include "records/TimeText.h"
#include "signals/CatalogTypes.h"
#include "signals/DecodeKind.h"
#include "signals/SignalDef.h"
#include "signals/SignalList.h"
#include "signals/ValueText.h"
#include "trace/SampleTimes.h"

#include <algorithm>
#include <array>

namespace trace {

namespace {

using signals::DecodeKind;

constexpr int kAddressPhaseBit = 95;
constexpr int kAttributePhaseBit = 93;
// The same record bits serve two buses: from bit 64 on, PCI has its byte enables and VME boards
// other than Kestrel their address modifier. The board must therefore be known before these bits
// are interpreted.
constexpr int kByteEnableBit = 64;
constexpr int kKestrelAmBit = 88;
constexpr int kVmeAmBit = 64;

// The signal's value as text: the packed group value of a group, the Data bit of a single signal.
std::string GroupText(const signals::SignalDef& signal, std::uint32_t index, int radix, bool picoseconds) {
    if (signal.grouped) {
        std::array<std::uint8_t, records::kSampleBytes> value{};
        // The buffer holds as many bytes as one record; a group that needs more, or has none,
        // gives an empty text instead of overrunning it.
        const int bytes = signal.GroupBytes();
        if (bytes <= 0 || bytes > records::kSampleBytes)
            return {};
        signal.GroupValue(index, value.data());
        return signals::ValueText(value.data(), signal.groupBitCount, radix, nullptr, picoseconds);
    }
    if (!signal.HasData() || index >= signal.NumSamples())
        return {};
    // ValueText reads packed bytes, so the single bit is passed as a one-bit value.
    const std::uint8_t bit = signal.DataBit(index) ? 1 : 0;
    return signals::ValueText(&bit, 1, radix, nullptr, picoseconds);
}

std::string DecodedName(const signals::SignalDef& signal, std::uint32_t index) {
    if (index >= signal.NumSamples())
        return {};
    const std::string* name = signal.DecodedValue(index);
    return name ? *name : std::string();
}

// ACCUM and the marker times show the finest step of the trace's time stamps.
records::TimeStyle AccumStyle(const ListingContext& context) {
    // Without time stamps the step is 0, as in the plain style of ListingValueChars.
    return {context.powerZoom, context.times != nullptr ? context.times->MinStep() : 0};
}

std::string TimeSum(const ListingContext& context, std::int32_t from, std::int32_t to) {
    if (context.times == nullptr)
        return {};
    return records::TimeText(context.times->Between(from, to), context.powerZoom);
}

std::string BusCycleText(const ListingContext& context, const signals::SignalDef& signal, std::int32_t index,
                         DecodeKind kind) {
    const analyzer::BoardCapabilities& board = context.board;
    const bool vme = board.IsVmeFamily();
    const bool vsb = board.IsVsb();
    const bool pci = !vme && !vsb;
    const bool pciX = pci && board.IsPciXMode();
    const std::uint32_t i = static_cast<std::uint32_t>(index);
    static const std::array<std::uint8_t, records::kSampleBytes> kZero{};
    // A sample without a record reads as all zeros, so no phase bit is set: a PCI address cell
    // stays empty, while a data cell still goes on to GroupText.
    const std::uint8_t* record = context.records != nullptr && i < context.sampleCount
                                     ? context.records + static_cast<std::size_t>(i) * records::kSampleBytes
                                     : kZero.data();
    const bool addressPhase = records::SampleBit(record, kAddressPhaseBit);
    // The attribute bit counts only in PCI-X mode; elsewhere it must not suppress address or data.
    const bool attributePhase = pciX && records::SampleBit(record, kAttributePhaseBit);
    const auto byteEnables = static_cast<int>(records::GetSampleBits(record, kByteEnableBit, 8));
    // In the address phase the C/BE lines carry the command, and 0xC there is a PCI-X split
    // completion. Its address phase fills the attribute columns too, by the rule further down.
    const bool splitCompletion = pciX && (byteEnables & 0xF) == 0xC && addressPhase;

    switch (kind) {
    case DecodeKind::Data:
    case DecodeKind::VmeData:
    case DecodeKind::VsbData: {
        // VME and VSB data is shown at every sample; only PCI shares its lines between address and
        // data and needs the phase test.
        if (!pci)
            return GroupText(signal, i, signal.radix, context.powerZoom);
        if (attributePhase || addressPhase)
            return {};
        std::string text = GroupText(signal, i, signal.radix, context.powerZoom);
        // Only in hex do two digits make up one byte lane; in other radices a disabled lane has no
        // digits of its own to blank.
        if (signal.radix == signals::kHex)
            text = BlankDisabledLanes(text, static_cast<std::uint8_t>(byteEnables));
        return text;
    }
    case DecodeKind::Address:
    case DecodeKind::VmeAddress:
    case DecodeKind::VsbAddress: {
        if (vsb)
            return GroupText(signal, i, signal.radix, context.powerZoom);
        if (pci) {
            // The attribute phase is excluded even when the address bit is set as well.
            if (attributePhase || !addressPhase)
                return {};
            return GroupText(signal, i, signal.radix, context.powerZoom);
        }
        std::string text = GroupText(signal, i, signal.radix, context.powerZoom);
        // Blanking whole digits works only in hex, where each digit stands for four address bits.
        if (signal.radix == signals::kHex)
            text =
                BlankUnusedVmeAddress(text, static_cast<int>(records::GetSampleBits(
                                                record, board.IsKestrel() ? kKestrelAmBit : kVmeAmBit, 6)));
        return text;
    }
    case DecodeKind::Command:
        if (pci && (attributePhase || !addressPhase))
            return {};
        return DecodedName(signal, i);
    // Reached only when no filter is active, since ListingValueText answers the filtered case
    // itself. The time radix is forced, whatever radix the column has.
    case DecodeKind::TimeStamp:
        return GroupText(signal, i, signals::kTime, context.powerZoom);
    case DecodeKind::Sample:
        // With an offset of −255, index 255 is shown as sample 0.
        return platform::Format("%d", index + context.sampleNumberOffset);
    default:
        break;
    }
    if (signals::IsAttributePhaseKind(kind)) {
        if (attributePhase || splitCompletion)
            return GroupText(signal, i, signal.radix, context.powerZoom);
        return {};
    }
    if (kind == DecodeKind::Value)
        return GroupText(signal, i, signal.radix, context.powerZoom);
    // Kinds without a rule above show their decoded name in every phase.
    return DecodedName(signal, i);
}

} // namespace

CellBits ListingCellBits(const ListingContext& context, const signals::SignalDef& signal) {
    CellBits cell;
    std::vector<int> members;
    if (signal.IsStart() && context.list != nullptr) {
        members = GroupMemberBits(*context.list, signal);
        // The group's members are taken as a run in the list starting at its Start signal. A
        // single member that is no longer a view of the records makes the whole column unreadable
        // from them.
        const std::size_t first = context.list->IndexOf(&signal);
        for (std::size_t i = first; i < first + members.size() && i < context.list->Size(); ++i)
            cell.fromRecords = cell.fromRecords && (*context.list)[i].IsView();
    } else if (!signal.grouped && signal.dataIndex >= 0) {
        members.push_back(signal.dataIndex);
        cell.fromRecords = signal.IsView();
    }
    // The signal must also cover exactly the trace's samples, and each bit must exist in a record;
    // otherwise equal record bits would not prove equal texts.
    cell.fromRecords = cell.fromRecords && signal.NumSamples() == context.sampleCount &&
                       std::all_of(members.begin(), members.end(),
                                   [](int bit) { return bit >= 0 && bit < records::RecordMask::kBits; });
    cell.members = records::RecordMask::Of(members);
    cell.bits = cell.members;
    if (!signal.IsDecoded())
        return cell;

    // The bits each bus-cycle rule of BusCycleText reads besides the column's own.
    const analyzer::BoardCapabilities& board = context.board;
    const bool vme = board.IsVmeFamily();
    const bool vsb = board.IsVsb();
    const bool pci = !vme && !vsb;
    const bool pciX = pci && board.IsPciXMode();
    // The attribute bit is added only in PCI-X mode, matching BusCycleText, which ignores it
    // otherwise.
    auto phases = [&] {
        cell.bits.Set(kAddressPhaseBit);
        if (pciX)
            cell.bits.Set(kAttributePhaseBit);
    };
    switch (signal.Decoded()->decodeKind) {
    case DecodeKind::Delta:
        // The cell text of this kind is always empty, so no bit can change it.
        cell.bits = {};
        break;
    case DecodeKind::Accum:
    case DecodeKind::Sample:
        cell.perSample = true;
        break;
    case DecodeKind::Data:
    case DecodeKind::VmeData:
    case DecodeKind::VsbData:
        if (pci) {
            phases();
            if (signal.radix == signals::kHex) {
                // Only the lanes of the digits the value has can blank one.
                const int digits = std::min(16, (std::max(signal.groupBitCount, 1) - 1) / 4 + 1);
                // A 32-bit group has 8 digits, so lanes 0..3 count, which are bits 64..67. A
                // 12-bit group has 3 digits and needs lanes 0 and 1.
                for (int lane = 0; lane <= (digits - 1) / 2; ++lane)
                    cell.bits.Set(kByteEnableBit + lane);
            }
        }
        break;
    case DecodeKind::Address:
    case DecodeKind::VmeAddress:
    case DecodeKind::VsbAddress:
        // VSB addresses are shown unconditionally and unblanked, so the column's own bits are
        // enough. On VME the address modifier matters only in hex, where it decides which digits
        // are blanked.
        if (pci)
            phases();
        else if (vme && signal.radix == signals::kHex)
            for (int k = 0; k < 6; ++k)
                cell.bits.Set((board.IsKestrel() ? kKestrelAmBit : kVmeAmBit) + k);
        break;
    case DecodeKind::Command:
        if (pci)
            phases();
        break;
    default:
        if (signals::IsAttributePhaseKind(signal.Decoded()->decodeKind)) {
            if (!pciX) {
                cell.bits = {}; // never an attribute phase: always empty
            } else {
                // The four low C/BE bits are needed because a split completion, recognised by
                // them, fills the cell during the address phase.
                phases();
                for (int k = 0; k < 4; ++k)
                    cell.bits.Set(kByteEnableBit + k);
            }
        }
        break;
    }
    return cell;
}

std::string TimeFromTrigger(const ListingContext& context, std::int32_t index) {
    // Trigger index 0 is valid; only a negative one means that there is none.
    if (!context.triggered || context.trigger < 0 || index < 0 || context.times == nullptr)
        return {};
    // The sign is passed separately from the span, so samples before the trigger show a negative
    // time.
    return records::TimeText(context.times->Between(context.trigger, index), index < context.trigger,
                             AccumStyle(context));
}

// The reference is to the signal's own string and lasts no longer than the signal.
const std::string& ListingColumnTitle(const signals::SignalDef& signal) {
    return signal.grouped ? signal.groupName : signal.name;
}

int ListingValueChars(const ListingContext& context, const signals::SignalDef& signal) {
    const SampleTimes* times = context.times;
    const std::uint64_t total = times != nullptr ? times->Total() : 0;
    const records::TimeStyle plain{context.powerZoom, 0};
    if (signal.Decoded() == nullptr) {
        // A single undecoded signal shows just 1 or 0.
        if (!signal.IsStart())
            return 1;
        if (signal.radix == signals::kTime)
            return records::TimeTextWidth(total, false, plain);
        return signals::ValueChars(signal.groupBitCount, signal.radix);
    }
    const int chars = signal.Decoded()->valueWidth;
    switch (signal.Decoded()->decodeKind) {
    case DecodeKind::Accum: {
        // The notice replaces every time in the column, so the column needs at least its 13
        // characters.
        if (!context.triggered)
            return std::max(chars, static_cast<int>(std::char_traits<char>::length(kNotTriggered)));
        if (times == nullptr || context.trigger < 0)
            return chars;
        // From the trigger back to the first sample and on to the last.
        const auto last = static_cast<std::int32_t>(times->Count()) - 1;
        // Both ends are measured because the longer span need not give the wider text: only the
        // time before the trigger carries a sign.
        return std::max(
            {chars, records::TimeTextWidth(times->Between(context.trigger, 0), true, AccumStyle(context)),
             records::TimeTextWidth(times->Between(context.trigger, last), false, AccumStyle(context))});
    }
    case DecodeKind::Delta:
        // The time from marker 1 to marker 2 spans at most the whole trace, either way round.
        return times == nullptr ? chars
                                : std::max(chars, records::TimeTextWidth(total, true, AccumStyle(context)));
    case DecodeKind::TimeStamp:
        // A stamp, or under a filter the time since the row above: never more than the whole trace.
        return std::max(chars, records::TimeTextWidth(total, false, plain));
    case DecodeKind::Sample:
        return std::max(chars, ListingSampleChars(context.sampleNumberOffset,
                                                  static_cast<std::int32_t>(context.sampleCount) - 1 +
                                                      context.sampleNumberOffset));
    default:
        return chars;
    }
}

int ListingSampleChars(std::int32_t first, std::int32_t last) {
    // The ends suffice, as no number between them has more digits or a sign they lack. Both are
    // needed: from −255 to 744 the first is the wider, with 4 characters.
    return static_cast<int>(std::max(std::to_string(first).size(), std::to_string(last).size()));
}

std::string BlankDisabledLanes(const std::string& hexText, std::uint8_t byteEnables) {
    std::string text = hexText;
    int digit = 0;
    // The index is tested before it is decremented, so the unsigned counter reaches position 0 and
    // stops without wrapping.
    for (std::size_t k = text.size(); k-- > 0 && digit < 16;) {
        if (text[k] == ' ')
            continue;
        // With byte enables 0x0C, lanes 2 and 3 are off and "FFFF1234" keeps only "1234". The
        // digits are replaced by blanks, not removed, so the rest stays aligned.
        if (((byteEnables >> (digit / 2)) & 1) != 0)
            text[k] = ' ';
        // Only digits advance the count; blanks between digit groups would otherwise shift the
        // lanes.
        ++digit;
    }
    return text;
}

std::string BlankUnusedVmeAddress(const std::string& hexText, int am) {
    // The counts fit addresses of 8 digits, or 16 for the 40-bit case: blanking 2 of 8 leaves 24
    // bits, 4 of 8 leaves 16, and 6 of 16 leaves 40. The length test keeps an eight-character
    // address from losing 6 digits. With modifier 0x3D, "00123456" becomes "  123456"; a modifier
    // not listed leaves the text whole.
    int blanks = 0;
    if ((am >= 0x38 && am <= 0x3F) || am == 0x32)
        blanks = 2; // 24 address bits
    else if (am == 0x2D || am == 0x2C || am == 0x29)
        blanks = 4; // 16 address bits
    else if ((am == 0x34 || am == 0x35) && hexText.size() >= 9)
        blanks = 6; // 40 address bits
    std::string text = hexText;
    for (std::size_t k = 0; k < text.size() && blanks > 0; ++k) {
        if (text[k] == ' ')
            continue;
        text[k] = ' ';
        --blanks;
    }
    return text;
}

std::string ListingValueText(const ListingContext& context, const signals::SignalDef& signal,
                             std::int32_t index) {
    // This must come before the cast, which would turn −1 into a huge sample index.
    if (index < 0)
        return {};
    const std::uint32_t i = static_cast<std::uint32_t>(index);
    if (signal.IsDecoded()) {
        const DecodeKind kind = signal.Decoded()->decodeKind;
        switch (kind) {
        case DecodeKind::Delta:
            return {};
        case DecodeKind::Accum:
            if (!context.triggered)
                return kNotTriggered;
            return TimeFromTrigger(context, index);
        case DecodeKind::Name:
            return DecodedName(signal, i);
        case DecodeKind::TimeStamp:
            // Hidden samples still count towards the time, so the span is summed from the row
            // above. The first row has none above and is measured from itself.
            if (context.filtered)
                return TimeSum(context, context.previousSample < 0 ? index : context.previousSample, index);
            break;
        default:
            break;
        }
        return BusCycleText(context, signal, index, kind);
    }
    if (signal.grouped)
        return GroupText(signal, i, signal.radix, context.powerZoom);
    if (!signal.HasData() || i >= signal.NumSamples())
        return {};
    // The radix plays no part here, unlike in GroupText.
    return signal.DataBit(i) ? "1" : "0";
}

} // namespace trace
