/*
 * Writes a trace setup as keyword records and reads it back, either as a block inside a larger
 * file or as a setup file of its own. The block functions work on a reader or writer that is
 * already open, and the file functions wrap them with opening, header and commit. Reading goes by
 * each record's keyword rather than its position, so values missing from a file stay at the
 * defaults set at the start.
 */
#include "trace/TraceSetupFile.h"

#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"
#include "signals/SignalRecords.h"
#include "trace/TraceSetup.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace trace {

namespace {

// A decimal number as the files write it; false for text that does not start with one.
bool ParseDecimal(const std::string& text, long long& value) {
    // strtoll stops at the first character that is not part of the number, so "12 x" gives 12.
    // When no digits are found, end stays at begin.
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return false;
    value = v;
    return true;
}

// The caller has already made sure that fields[1] exists. Level "3" fills slot 2, and numbers
// outside 1 to 8 are dropped before they can reach the spare level.
void ReadLevelLine(TraceSetup& setup, const std::vector<std::string>& fields) {
    long long number = 0;
    if (!ParseDecimal(fields[1], number) || number < 1 || number > TraceSetup::kTraceLevels)
        return;
    TraceLevel& level = setup.Level(static_cast<int>(number - 1));
    const std::size_t n = fields.size();
    // Each field is taken only if the line is long enough, so a short line leaves the remaining
    // parts of the level as they were.
    if (n >= 3)
        level.ifCondition = ParseExpression(fields[2]);
    long long occurs = 0;
    if (n >= 4 && ParseDecimal(fields[3], occurs))
        level.occurs = static_cast<std::uint32_t>(occurs);
    if (n >= 5)
        ParseAction(fields[4], level.thenGoto, level.thenTrigger);
    if (n >= 6)
        ParseAction(fields[5], level.elseGoto, level.elseTrigger);
    if (n >= 7)
        level.storeCondition = ParseExpression(fields[6]);
}

} // namespace

// Keywords and column order here must match what ReadSetup and ReadLevelLine expect: If, Occurs,
// Then, Else and Store are fields 2 to 6.
void TraceSetupFile::WriteSetup(const TraceSetup& setup, records::RecordFileWriter& file) {
    file.WriteRecord({"Name", setup.Name()});
    file.WriteRecord({"Description", setup.Description()});
    file.WriteRecord({"Clock", ClockName(setup.Clock())});
    // "Trigger" holds the position of the trigger in the buffer; whether a level triggers is part
    // of its action text.
    file.WriteRecord({"Trigger", TriggerPositionName(setup.TriggerPosition())});
    file.WriteRecord({"PowerZoomClock", PowerZoomClockName(setup.PowerZoomClock())});
    file.WriteLine("");
    file.WriteRecord({"Events"});
    signals::WriteList(setup.Events(), file, true);
    file.WriteLine("");
    file.WriteRecord({"TraceControl"});
    file.WriteRecord({"Control", "Level", "If", "Occurs", "Then", "Else", "Store"});
    for (int i = 0; i < TraceSetup::kTraceLevels; ++i) {
        const TraceLevel& level = setup.Level(i);
        file.WriteRecord({"Control", std::to_string(i + 1), ExpressionText(level.ifCondition),
                          std::to_string(level.occurs), ActionText(level.thenGoto, level.thenTrigger),
                          ActionText(level.elseGoto, level.elseTrigger),
                          ExpressionText(level.storeCondition)});
    }
    file.WriteRecord({"End of Setup Data"});
}

// The reader is left just after the end record, so a caller can go on with whatever follows the
// block. The event list is finished once, however the loop ended.
void TraceSetupFile::ReadSetup(TraceSetup& setup, records::RecordFileReader& file,
                               const signals::SignalCatalogs& catalogs) {
    setup.ResetValues();
    setup.Events().Clear();
    std::vector<std::string> fields;
    while (file.NextRecord(fields)) {
        const std::string& keyword = fields[0];
        const std::size_t n = fields.size();
        // Tested before the length check, because this record has a single field and would
        // otherwise be skipped as too short.
        if (keyword == "End of Setup Data")
            break;
        // Also passes over the one-field titles "Events" and "TraceControl", and guarantees
        // fields[1] for the branches below.
        if (n < 2)
            continue;
        if (keyword == "Name") {
            setup.SetName(fields[1]);
        } else if (keyword == "Description") {
            setup.SetDescription(fields[1]);
        } else if (keyword == "Clock") {
            // An unrecognised name leaves the default clock in place.
            if (auto code = ClockCode(fields[1]))
                setup.SetClock(*code);
        } else if (keyword == "PowerZoomClock") {
            if (auto code = PowerZoomClockCode(fields[1]))
                setup.SetPowerZoomClock(*code);
        } else if (keyword == "Trigger") {
            if (auto code = TriggerPositionCode(fields[1]))
                setup.SetTriggerPosition(*code);
        } else if (keyword == "Signal") {
            // A second field of "Name" marks the column titles of the list, not a signal.
            if (fields[1] != "Name")
                signals::ReadSignal(fields, file, setup.Events(), catalogs);
        } else if (keyword == "Control") {
            // Skips the title row in the same way; the level lines share its keyword.
            if (fields[1] != "Level")
                ReadLevelLine(setup, fields);
        }
    }
    signals::FinishReadList(setup.Events());
}

bool TraceSetupFile::SaveSetupFile(const TraceSetup& setup, const std::filesystem::path& path,
                                   platform::MessageSink& messages) {
    records::RecordFileWriter file;
    if (!file.Create(path, messages))
        return false;
    file.WriteHeader(records::kTraceSetupFile);
    WriteSetup(setup, file);
    // The save counts as successful only if the commit is, so the result must not be ignored.
    return file.Commit();
}

bool TraceSetupFile::LoadSetupFile(TraceSetup& setup, const std::filesystem::path& path,
                                   const signals::SignalCatalogs& catalogs, platform::MessageSink& messages) {
    records::RecordFileReader file(records::kTraceSetupFile);
    if (!file.Open(path, messages))
        return false;
    ReadSetup(setup, file, catalogs);
    // The type and version records may follow the block; read them too before checking.
    std::vector<std::string> rest;
    // The body is empty because reading alone lets the reader take in header records, which
    // CheckHeader then judges.
    while (file.NextRecord(rest)) {
    }
    return file.CheckHeader(messages);
}

// Opens without a message sink, so a file that cannot be opened yields an empty name and shows
// nothing. Reading stops at the first match, and the header is not checked.
std::string TraceSetupFile::ReadSetupName(const std::filesystem::path& path) {
    records::RecordFileReader file(records::kTraceSetupFile);
    if (!file.Open(path))
        return {};
    std::vector<std::string> fields;
    while (file.NextRecord(fields)) {
        if (fields[0] == "Name" && fields.size() >= 2)
            return fields[1];
    }
    return {};
}

} // namespace trace
