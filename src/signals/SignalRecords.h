#pragma once

#include "signals/SignalList.h"

#include <string>
#include <vector>

namespace records {
class RecordFileReader;
class RecordFileWriter;
} // namespace records

namespace signals {

class SignalCatalogs;

// The largest sample count that a Signal record may give; larger counts are cut to it so that a
// damaged file cannot make a list allocate without bound. Pattern lists hold at most a few samples and
// the trace data file writes its lists without data.
inline constexpr std::uint32_t kMaxRecordSamples = 1u << 16;

// Writes the title line, then one "Signal" line per signal, each followed (with data) by its "Data" and
// "Mask" lines.
void WriteList(const SignalList& list, records::RecordFileWriter& file, bool withData);

// The fields of the lines that WriteList writes (without the line ends), for callers that collect
// lines themselves.
std::vector<std::vector<std::string>> ListRecords(const SignalList& list, bool withData);

// Reads one "Signal" record (not the title line) and the Data and Mask lines that follow it from `file`,
// and appends the signal to `list`. Decoded names are looked up in `catalogs`.
SignalDef& ReadSignal(const std::vector<std::string>& fields, records::RecordFileReader& file,
                      SignalList& list, const SignalCatalogs& catalogs);

// After every signal of a list was read: regroups each Start member and gives each decoded signal its
// entry's name and its decoded values.
void FinishReadList(SignalList& list);

} // namespace signals
