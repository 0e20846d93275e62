#pragma once

#include <filesystem>
#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
class RecordFileWriter;
} // namespace records
namespace signals {
class SignalCatalogs;
}

namespace trace {

class TraceSetup;

// The trace setup block, stored alone in a trace setup file (.tsp) after its two header records and as
// the "Trace Setup" section of a trace data file:
//   "Name", "Description", "Clock", "Trigger", "PowerZoomClock" records, an empty line, "Events" and the
//   event list with its Data and Mask lines, an empty line, "TraceControl", the column titles, one
//   "Control" line per level L1..L8, and "End of Setup Data".
class TraceSetupFile {
public:
    static void WriteSetup(const TraceSetup& setup, records::RecordFileWriter& file);
    // Resets the setup's values and empties its event list (the number of events is kept), then reads
    // records up to "End of Setup Data" or the end of the file; unknown and short records are skipped.
    // Decoded event signals are looked up in `catalogs`.
    static void ReadSetup(TraceSetup& setup, records::RecordFileReader& file,
                          const signals::SignalCatalogs& catalogs);

    // Writes a whole .tsp file in place of `path`; "Error creating file %s." when it cannot be made.
    static bool SaveSetupFile(const TraceSetup& setup, const std::filesystem::path& path,
                              platform::MessageSink& messages);
    // Reads a .tsp file into the setup, then checks its type and version ("Trace Setup File", "1.0").
    // The setup holds what was read even when a check fails. "Error opening file %s." when the file
    // cannot be opened (the setup is then untouched).
    static bool LoadSetupFile(TraceSetup& setup, const std::filesystem::path& path,
                              const signals::SignalCatalogs& catalogs, platform::MessageSink& messages);
    // The setup name a file holds (field 2 of its first "Name" record); empty when the file cannot be
    // opened or has none.
    static std::string ReadSetupName(const std::filesystem::path& path);
};

} // namespace trace
