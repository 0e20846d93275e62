#pragma once

#include "trace/ExportProgress.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace platform {
class MessageSink;
}

namespace trace {

class TraceViewSource;

// The waveform of a trace as a Value Change Dump for the waveform viewers engineers already use.
//
// Every shown signal of the Waveform list (of the power zoom list for a power zoom source) in list
// order: a single line as a 1-bit wire, a group as a vector of its members' bits, member 0 the least
// significant bit, a decoded signal as the name of the pattern it matched (a string variable) or, with
// `decodedAsCodes`, as the pattern's code (1 for the entry's first pattern, 0 for none) for readers
// without strings. The time of a sample is the sum of the time stamps since the first sample written,
// in nanoseconds (picoseconds for power zoom records); the header comment says where the trigger lies
// on that axis and names the board, the bus and the trace. Only the samples a filter shows are written.
// A trace without time stamps counts one time unit per sample; two samples that would share a time are
// kept apart by one unit, since a dump can hold one value per time.
//
// The file is written to a temporary file beside the target, sample by sample, and renamed over the
// target when complete.
class VcdExport {
public:
    static constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::min();

    struct Options {
        std::int32_t from = kAll; // sample numbers, the trigger being 0
        std::int32_t to = kAll;
        bool decodedAsCodes = false;
        std::string traceName;              // the header's trace name; the document's title when empty
        std::string date;                   // the $date text; none when empty
        std::string generator = "Quillon!"; // the $version text: the program and its version
    };

    // False with the message shown when the file could not be written, false without one when
    // `progress` cancelled it.
    static bool Write(const TraceViewSource& source, const std::filesystem::path& path,
                      platform::MessageSink& messages, const Options& options,
                      const ExportProgress& progress = {});

    // The identifier code of variable `index`: printable characters from '!' on, as short as they go.
    static std::string IdentifierCode(std::size_t index);
};

} // namespace trace
