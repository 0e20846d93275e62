/*
 * Turns the compact table text into flat decode records and looks up check-code messages. For each
 * entry ExpandDecodeRecords has ParseBitList read the bits, then emits a head record followed by
 * its pattern records. DecodeRecordsOf keeps the expanded lists in function-local statics, so its
 * references stay valid and later calls parse nothing. Malformed text ends in std::logic_error.
 */
#include "signals/CatalogTables.h"

#include "records/SampleRecord.h"

#include <cstdlib>
#include <stdexcept>

namespace signals {

const CatalogTables& TablesOf(BusKind kind) {
    switch (kind) {
    case BusKind::Vme:
        return VmeTables();
    case BusKind::Kestrel:
        return KestrelTables();
    case BusKind::Kite:
        return KiteTables();
    case BusKind::Shrike:
        return ShrikeTables();
    case BusKind::Vsb:
        return VsbTables();
    case BusKind::Pci:
        // PCI leaves the switch and shares the final return with any value outside the
        // enumerators.
        break;
    }
    return PciTables();
}

namespace {

int ReadNumber(const char*& p) {
    // strtol would also accept leading blanks and a sign; this test rejects both and guarantees at
    // least one digit. The caller's pointer then moves to the first character after the number.
    if (*p < '0' || *p > '9')
        throw std::logic_error("bit list: number expected");
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    p = end;
    return static_cast<int>(value);
}

} // namespace

// For example, "0..2,5" gives 0, 1, 2, 5. Empty text gives an empty list, which
// ExpandDecodeRecords rejects.
std::vector<int> ParseBitList(const char* text) {
    std::vector<int> bits;
    const char* p = text;
    while (*p != '\0') {
        const int first = ReadNumber(p);
        // A lone number is treated as a range of one bit.
        int last = first;
        if (p[0] == '.' && p[1] == '.') {
            p += 2;
            last = ReadNumber(p);
        }
        if (first > last || first < 0 || last >= records::kSampleBits)
            throw std::logic_error("bit list: bad range");
        for (int bit = first; bit <= last; ++bit)
            bits.push_back(bit);
        if (*p == ',')
            ++p;
        else if (*p != '\0')
            throw std::logic_error("bit list: unexpected character");
    }
    return bits;
}

std::vector<DecodeRecord> ExpandDecodeRecords(std::span<const DecodedEntryText> entries) {
    std::vector<DecodeRecord> records;
    for (const DecodedEntryText& entry : entries) {
        DecodeRecord head;
        head.name = entry.name;
        head.decodeKind = static_cast<DecodeKind>(entry.decodeKind);
        head.colour = entry.colour;
        head.show = entry.show;
        head.anchor = entry.anchor;
        head.applicability = entry.applicability;
        // A list holding only the end mark is what makes StartsEntry() true. Pattern records have
        // at least one bit before the mark, which is why an entry without bits is refused below.
        head.bits = {kEndOfBits};
        records.push_back(std::move(head));

        const std::vector<int> bits = ParseBitList(entry.bits);
        if (bits.empty())
            throw std::logic_error(std::string("decoded entry without bits: ") + entry.name);
        // Strictly increasing order also rules out duplicates, and it makes position 0 the lowest
        // sample bit, which both the check codes and the value texts rely on.
        for (std::size_t i = 1; i < bits.size(); ++i) {
            if (bits[i] <= bits[i - 1])
                throw std::logic_error(std::string("bits not increasing: ") + entry.name);
        }

        // Appends one pattern record; valueOfBit receives the position within the bit list, not
        // the sample bit number. Colour, show flags and the like stay at their defaults here,
        // since the head record carries them.
        auto addPattern = [&](std::string name, int exclusion, auto valueOfBit) {
            DecodeRecord pattern;
            pattern.name = std::move(name);
            pattern.exclusion = exclusion;
            for (std::size_t i = 0; i < bits.size(); ++i) {
                pattern.bits.push_back(static_cast<std::uint32_t>(bits[i]));
                pattern.values.push_back(valueOfBit(i));
            }
            pattern.bits.push_back(kEndOfBits);
            records.push_back(std::move(pattern));
        };

        if (!entry.messages.empty()) {
            // Check code n is the binary number n over the bits, the lowest sample bit least significant.
            for (std::size_t code = 1; code <= entry.messages.size(); ++code) {
                // Code 5 over "64..71" sets bits 64 and 66 and clears the rest. Positions from 32
                // on give 0, which keeps the shift within the width of size_t.
                addPattern(entry.messages[code - 1], 0, [&](std::size_t i) {
                    return static_cast<std::uint8_t>(i < 32 ? (code >> i) & 1 : 0);
                });
            }
        } else if (entry.widthTemplate != nullptr) {
            addPattern(entry.widthTemplate, 0, [](std::size_t) { return std::uint8_t{kBitZero}; });
        } else {
            for (const PatternText& text : entry.patterns) {
                const std::string values = text.values;
                // Equal lengths keep the reversed index below within the text.
                if (values.size() != bits.size())
                    throw std::logic_error(std::string("pattern width differs from bits: ") + entry.name +
                                           " " + text.name);
                // The value text is written from the highest sample bit down.
                addPattern(text.name, text.exclusion, [&](std::size_t i) {
                    // With bits "4..6" and the text "10x", position 0 reads 'x', so bit 4 is don't
                    // care, bit 5 is zero and bit 6 is one.
                    switch (values[values.size() - 1 - i]) {
                    case '0':
                        return std::uint8_t{kBitZero};
                    case '1':
                        return std::uint8_t{kBitOne};
                    case 'x':
                        return std::uint8_t{kDontCare};
                    }
                    throw std::logic_error(std::string("bad pattern value: ") + text.name);
                });
            }
        }
    }
    return records;
}

// The first call expands the tables of all six kinds, so a malformed entry in one of them throws
// whichever kind was asked for.
const std::vector<DecodeRecord>& DecodeRecordsOf(BusKind kind) {
    static const std::vector<DecodeRecord> pci = ExpandDecodeRecords(PciTables().decodedSignals);
    static const std::vector<DecodeRecord> vme = ExpandDecodeRecords(VmeTables().decodedSignals);
    static const std::vector<DecodeRecord> kestrel = ExpandDecodeRecords(KestrelTables().decodedSignals);
    static const std::vector<DecodeRecord> kite = ExpandDecodeRecords(KiteTables().decodedSignals);
    static const std::vector<DecodeRecord> shrike = ExpandDecodeRecords(ShrikeTables().decodedSignals);
    static const std::vector<DecodeRecord> vsb = ExpandDecodeRecords(VsbTables().decodedSignals);
    switch (kind) {
    case BusKind::Vme:
        return vme;
    case BusKind::Kestrel:
        return kestrel;
    case BusKind::Kite:
        return kite;
    case BusKind::Shrike:
        return shrike;
    case BusKind::Vsb:
        return vsb;
    case BusKind::Pci:
        break;
    }
    return pci;
}

std::string VigilorMessage(BusKind kind, int code) {
    // The P2 and P0 connector boards carry the VME check codes in the same sample bits as the VME boards.
    std::span<const char* const> messages;
    switch (kind) {
    case BusKind::Pci:
        messages = PciTables().checkMessages;
        break;
    case BusKind::Vme:
    case BusKind::Kite:
    case BusKind::Shrike:
        messages = VmeTables().checkMessages;
        break;
    // These kinds leave the span empty, so every code fails the range check below and gives an
    // empty string.
    case BusKind::Kestrel:
    case BusKind::Vsb:
        break;
    }
    // Testing for codes below 1 first keeps a negative code from becoming a huge unsigned value in
    // the cast. Code 1 reads index 0.
    if (code < 1 || static_cast<std::size_t>(code) > messages.size())
        return {};
    return messages[static_cast<std::size_t>(code) - 1];
}

} // namespace signals
