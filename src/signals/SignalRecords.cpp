/*
 * Converts signal lists to and from text records. Writing emits a title record, then for each
 * signal one record of attributes, followed by its Data and Mask lines when data is wanted.
 * Reading works on one signal at a time: the caller passes a signal record it has read already,
 * and the bit lines are pulled from the same file. FinishReadList must run once after the last
 * signal, because groups and their decoding need all members in the list.
 */
#include "signals/SignalRecords.h"

#include "platform/Format.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"

#include <climits>

namespace signals {

namespace {

// The order is the file format. It must match the record built in ListRecords and the field
// numbers used in ReadSignal, which count from 1.
const char* const kTitle[] = {"Signal",         "Name",     "BaseName",  "Grouped",    "GroupName",
                              "GroupAttribute", "BitIndex", "DataIndex", "NumSamples", "Height",
                              "Width",          "Color",    "ShowValue", "Radix",      "Masked",
                              "Decoded",        "Hidden",   "Permanent", "BitReverse"};

// Start with NoUngroup gives "Start+NoUngroup"; no flags give an empty text. ReadSignal searches
// for the words, so their order does not matter there.
std::string AttributeText(int attribute) {
    std::string text;
    const struct {
        int bit;
        const char* word;
    } words[] = {{kGroupStart, "Start"}, {kGroupEnd, "End"}, {kNoUngroup, "NoUngroup"}};
    for (const auto& w : words) {
        if ((attribute & w.bit) == 0)
            continue;
        if (!text.empty())
            text += "+";
        text += w.word;
    }
    return text;
}

std::string RadixText(int radix) {
    switch (radix) {
    case kBinary:
        return "Binary";
    case kHex:
        return "Hex";
    case kOctal:
        return "Octal";
    case kTime:
        return "Time";
    default:
        // An empty text matches no radix name on reading, so the signal then keeps the default,
        // Hex.
        return "";
    }
}

// A decimal integer at the start of the field (an optional sign, then digits); false when there is none.
bool ParseInt(const std::string& text, long long& value) {
    // Leading blanks are skipped, and whatever follows the digits is ignored, so "12 px" gives 12.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once another digit could overflow, the remaining digits are dropped. The value is by
        // then far beyond 32 bits, so TakeInt32 still clamps it to the right end.
        if (v < (LLONG_MAX - 9) / 10)
            v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Text without a number leaves the field at its earlier value. A number out of range is clamped:
// "3000000000" becomes 2147483647.
void TakeInt32(const std::string& text, std::int32_t& field) {
    long long v;
    if (ParseInt(text, v))
        field = static_cast<std::int32_t>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

std::vector<std::string> BitLine(const char* keyword, const SignalDef& s, bool mask, std::uint32_t word) {
    std::vector<std::string> fields{keyword};
    for (std::uint32_t b = 0; b < 32; ++b) {
        // Computed in 64 bits so that the index cannot wrap and pass the range check. The last
        // line may be short: with 40 samples, word 1 has 8 digits.
        const std::uint64_t i = std::uint64_t(word) * 32 + b;
        if (i >= s.NumSamples())
            break;
        const auto index = static_cast<std::uint32_t>(i);
        fields.push_back((mask ? s.MaskBit(index) : s.DataBit(index)) ? "1" : "0");
    }
    return fields;
}

// Reads up to `lines` lines of `keyword`; a line with another keyword ends the reading (and is used up).
void ReadBitLines(records::RecordFileReader& file, const char* keyword, std::uint32_t numSamples,
                  std::vector<std::uint32_t>& words) {
    const std::uint32_t lines = (std::uint64_t(numSamples) + 31) / 32;
    // Cleared up front, so samples whose lines are absent read as 0 when the loop returns early.
    words.assign(lines, 0);
    std::vector<std::string> fields;
    for (std::uint32_t line = 0; line < lines; ++line) {
        fields.clear();
        if (!file.ReadRecord(fields) || fields.empty() || fields[0] != keyword)
            return;
        // Field 0 is the keyword, so field v holds bit v - 1. Fields after the 32nd digit are
        // ignored, as they would shift past the word.
        for (std::size_t v = 1; v < fields.size() && v <= 32; ++v) {
            if (!fields[v].empty() && fields[v][0] == '1')
                words[line] |= 1u << (v - 1);
        }
    }
}

} // namespace

std::vector<std::vector<std::string>> ListRecords(const SignalList& list, bool withData) {
    std::vector<std::vector<std::string>> records;
    records.emplace_back(std::begin(kTitle), std::end(kTitle));
    for (const auto& ptr : list) {
        const SignalDef& s = *ptr;
        const DecodedSignal* decoded = s.Decoded();
        // Without data the sample count is written as 0, which tells ReadSignal not to look for
        // bit lines.
        records.push_back({
            "Signal",
            s.name,
            s.baseName,
            s.grouped ? "Grouped" : "",
            s.groupName,
            AttributeText(s.groupAttribute),
            platform::Format("%d", s.bitIndex),
            platform::Format("%d", s.dataIndex),
            platform::Format("%u", withData ? s.NumSamples() : 0u),
            platform::Format("%d", s.height),
            platform::Format("%d", s.width),
            platform::Format("%u", s.color),
            s.showValue ? "Show" : "",
            RadixText(s.radix),
            s.HasMask() ? "Masked" : "",
            decoded ? decoded->name : "",
            s.hidden ? "Hidden" : "",
            s.permanent ? "Permanent" : "",
            s.bitReverse ? "BitReverse" : "",
        });
        if (!withData)
            continue;
        const std::uint32_t lines = (std::uint64_t(s.NumSamples()) + 31) / 32;
        // Data lines come before Mask lines, the order in which ReadSignal asks for them.
        if (s.HasData()) {
            for (std::uint32_t w = 0; w < lines; ++w)
                records.push_back(BitLine("Data", s, false, w));
        }
        if (s.HasMask()) {
            for (std::uint32_t w = 0; w < lines; ++w)
                records.push_back(BitLine("Mask", s, true, w));
        }
    }
    return records;
}

void WriteList(const SignalList& list, records::RecordFileWriter& file, bool withData) {
    // All records are built in memory before the first is written, so a long list with data needs
    // room for its whole text.
    for (const auto& record : ListRecords(list, withData))
        file.WriteRecord(record);
}

// The file must stand right behind the record in `fields`, since the bit lines are read from there
// on.
SignalDef& ReadSignal(const std::vector<std::string>& fields, records::RecordFileReader& file,
                      SignalList& list, const SignalCatalogs& catalogs) {
    auto s = std::make_unique<SignalDef>();
    const std::size_t n = fields.size();
    // Gives null for a field the record is too short to have, and the signal then keeps its
    // default.
    auto field = [&](std::size_t number) -> const std::string* {
        return number <= n ? &fields[number - 1] : nullptr;
    };
    std::int32_t numSamples = 0;
    bool masked = false;
    const DecodedSignal* decoded = nullptr;

    if (auto f = field(2))
        s->name = *f;
    if (auto f = field(3))
        s->baseName = *f;
    if (auto f = field(4))
        s->grouped = *f == "Grouped";
    if (auto f = field(5))
        s->groupName = *f;
    if (auto f = field(6)) {
        // Rebuilt from zero, so words other than these three are dropped.
        int attribute = 0;
        if (f->find("Start") != std::string::npos)
            attribute |= kGroupStart;
        if (f->find("End") != std::string::npos)
            attribute |= kGroupEnd;
        if (f->find("NoUngroup") != std::string::npos)
            attribute |= kNoUngroup;
        s->groupAttribute = attribute;
    }
    if (auto f = field(7))
        TakeInt32(*f, s->bitIndex);
    if (auto f = field(8))
        TakeInt32(*f, s->dataIndex);
    if (auto f = field(9))
        TakeInt32(*f, numSamples);
    if (auto f = field(10))
        TakeInt32(*f, s->height);
    if (auto f = field(11))
        TakeInt32(*f, s->width);
    if (auto f = field(12)) {
        // The colour is unsigned, so it is cut to its low 32 bits instead of being clamped to the
        // signed range as TakeInt32 would do.
        long long v;
        if (ParseInt(*f, v))
            s->color = static_cast<std::uint32_t>(v);
    }
    if (auto f = field(13))
        s->showValue = *f == "Show";
    if (auto f = field(14)) {
        if (*f == "Binary")
            s->radix = kBinary;
        else if (*f == "Hex")
            s->radix = kHex;
        else if (*f == "Octal")
            s->radix = kOctal;
        else if (*f == "Time")
            s->radix = kTime;
    }
    // Records that stop at the radix leave the signal unmasked, undecoded and with the last three
    // flags off.
    if (n > 14) {
        if (auto f = field(15))
            masked = *f == "Masked";
        if (auto f = field(16); f && !f->empty())
            decoded = catalogs.FindDecodedSignal(*f);
        if (auto f = field(17))
            s->hidden = *f == "Hidden";
        if (auto f = field(18))
            s->permanent = *f == "Permanent";
        if (auto f = field(19))
            s->bitReverse = *f == "BitReverse";
    }

    // Zero and negative counts become 0, and the upper limit bounds the memory that a number in
    // the file can claim.
    const std::uint32_t count =
        numSamples <= 0 ? 0
                        : std::min<std::uint32_t>(static_cast<std::uint32_t>(numSamples), kMaxRecordSamples);
    // A masked signal takes the other branch even with no samples, so that it still gets its mask.
    if (count == 0 && !masked) {
        SignalUpdate::InitData(*s, 0, list.Kind());
    } else {
        std::vector<std::uint32_t> data, mask;
        if (count > 0) {
            ReadBitLines(file, "Data", count, data);
            if (masked)
                ReadBitLines(file, "Mask", count, mask);
        }
        SignalUpdate::InitData(*s, 0, list.Kind()); // remembers the list's kind for later resizes
        SignalUpdate::SetDataWords(*s, count, std::move(data), masked, std::move(mask));
    }
    // The decoder is built from the catalog entry. When no entry was found for the name, the
    // signal stays undecoded.
    if (decoded != nullptr)
        SignalUpdate::SetDecoded(*s, std::make_shared<SignalDecoder>(*decoded), list.Kind());
    return list.Append(std::move(s));
}

void FinishReadList(SignalList& list) {
    // Runs before the decoding loop, because a decoded group takes its codes from the packed
    // value.
    for (std::size_t i = 0; i < list.Size(); ++i) {
        if (list[i].IsStart())
            SignalUpdate::Group(list, i);
    }
    for (auto& s : list) {
        if (!s->IsDecoded())
            continue;
        // The entry's name replaces the one read from the file: the group name for a grouped
        // signal, the signal's own name for a single one.
        if (s->grouped)
            s->groupName = s->Decoded()->name;
        else
            s->name = s->Decoded()->name;
        // Set a second time with the same decoder, because ReadSignal set it before the later
        // members of the group had been read.
        SignalUpdate::SetDecoded(*s, s->Decoder(), list.Kind());
    }
}

} // namespace signals
