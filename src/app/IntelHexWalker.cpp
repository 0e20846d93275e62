/*
 * Next finds the following ':', reads the count, address and type, then the data bytes, and tells
 * the caller what to do with the record. The file position and the segment base carry over from
 * call to call, so the records of a file have to be walked in order by one walker.
 */
#include "app/IntelHexWalker.h"

#include <algorithm>

namespace app {

namespace {

// Letters a-f in either case are 10..15; every other character counts from '0' unchecked, as the
// firmware files have always been read.
int DigitValue(std::uint8_t c) {
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return static_cast<int>(c) - '0';
}

} // namespace

IntelHexWalker::IntelHexWalker(std::vector<std::uint8_t> data) : fileData(std::move(data)) {
    recordTotal = static_cast<std::uint32_t>(std::count(fileData.begin(), fileData.end(), ':'));
    recordData.reserve(fileData.size());
}

bool IntelHexWalker::ReadDigits(int count, std::uint32_t& value) {
    // With too few characters left this fails before reading, so `position` and `value` stay
    // unchanged.
    if (fileData.size() - position < static_cast<std::size_t>(count))
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 16 + DigitValue(fileData[position++]);
    // A field is as wide as its digits: stray characters cannot make it wider.
    value = static_cast<std::uint32_t>(v) & ((1u << (4 * count)) - 1);
    return true;
}

IntelHexWalker::Step IntelHexWalker::Next() {
    Step step;
    if (position >= fileData.size())
        return step;
    // The search for ':' also passes over line ends and the checksum left unread by the record
    // before.
    while (position < fileData.size() && fileData[position] != ':')
        ++position;
    if (position >= fileData.size())
        return step;
    ++position;

    std::uint32_t count = 0, address = 0, type = 0;
    if (!ReadDigits(2, count) || !ReadDigits(4, address) || !ReadDigits(2, type) || type > 2) {
        step.kind = StepKind::Invalid;
        return step;
    }
    recordData.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t byte = 0;
        if (!ReadDigits(2, byte)) {
            step.kind = StepKind::Invalid;
            return step;
        }
        recordData.push_back(static_cast<std::uint8_t>(byte));
    }
    // The base applies to later data records until another type 2 record replaces it: bytes 10 00
    // give 0x10000, and address 0x0020 is then sent as 0x10020.
    if (type == 2 && recordData.size() >= 2)
        segmentBase = (static_cast<std::uint32_t>(recordData[0]) * 256 + recordData[1]) * 16;
    ++recordNumber;

    if (type == 0 && !recordData.empty()) {
        step.kind = StepKind::Send;
        step.address = segmentBase + address;
        step.data = &recordData;
    } else {
        step.kind = StepKind::Skip;
    }
    return step;
}

} // namespace app
