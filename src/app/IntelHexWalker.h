#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Walks the records of an Intel HEX firmware file one at a time. Only the types 0 (data), 1 (end of
// file) and 2 (extended segment address) are known; the walk goes on past the end record to the end of
// the file, and checksums are not read.
class IntelHexWalker {
public:
    enum class StepKind {
        Complete, // no further record: the download is done
        Invalid,  // a field ran past the end of the file, or the type is above 2
        Send,     // a data record with bytes: send them to `address`
        Skip,     // a record that sends nothing (end, segment, empty data)
    };
    struct Step {
        StepKind kind = StepKind::Complete;
        std::uint32_t address = 0;
        const std::vector<std::uint8_t>* data = nullptr; // valid until the next call
    };

    explicit IntelHexWalker(std::vector<std::uint8_t> fileData);

    Step Next();

    // Records handled so far: the number shown in messages and by the progress bar.
    std::uint32_t RecordNumber() const { return recordNumber; }
    // The number of ':' characters: the progress range.
    std::uint32_t RecordTotal() const { return recordTotal; }
    std::uint32_t SegmentBase() const { return segmentBase; }

private:
    bool ReadDigits(int count, std::uint32_t& value);

    std::vector<std::uint8_t> fileData;
    std::size_t position = 0;
    std::uint32_t recordNumber = 0;
    std::uint32_t recordTotal = 0;
    std::uint32_t segmentBase = 0;
    std::vector<std::uint8_t> recordData;
};

} // namespace app
