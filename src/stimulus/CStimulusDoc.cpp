#include "stimulus/CStimulusDoc.h"

#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalRecords.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace stimulus {

namespace {

bool ParseDecimal(const std::string& text, long long& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return false;
    value = v;
    return true;
}

void ReadLevelLine(trace::TraceSetup& sequencer, const std::vector<std::string>& fields) {
    long long number = 0;
    if (!ParseDecimal(fields[1], number) || number < 1 || number > kStimulusLevels)
        return;
    trace::TraceLevel& level = sequencer.Level(static_cast<int>(number - 1));
    const std::size_t n = fields.size();
    if (n >= 3)
        level.ifCondition = trace::ParseExpression(fields[2]);
    long long occurs = 0;
    // Counts that do not fit the field are refused rather than wrapped into a different count.
    if (n >= 4 && ParseDecimal(fields[3], occurs) && occurs >= 0 && occurs <= 0xFFFFFFFFLL)
        level.occurs = static_cast<std::uint32_t>(occurs);
    if (n >= 5) {
        const StimulusAction then = ParseStimulusAction(fields[4]);
        level.thenGoto = then.gotoLevel;
        level.thenDuration = then.duration;
        level.thenWait = then.wait;
    }
    if (n >= 6) {
        const StimulusAction otherwise = ParseStimulusAction(fields[5]);
        level.elseGoto = otherwise.gotoLevel;
        level.elseDuration = otherwise.duration;
        level.elseWait = otherwise.wait;
    }
    if (n >= 7)
        level.stimulusNumber = ParseStimulusNumber(fields[6]);
}

} // namespace

CStimulusDoc::CStimulusDoc(const signals::SignalCatalogs& signalCatalogs,
                           const analyzer::BoardCapabilities& caps)
    : catalogs(signalCatalogs), board(caps), eventCount(trace::TraceSetup::EventCountFor(caps)) {
    signals::BuildDefault(patterns, catalogs, board, kStimulusPatterns, signals::ListKind::StimulusPattern);
    signals::BuildDefault(events, catalogs, board, static_cast<std::uint32_t>(eventCount),
                          signals::ListKind::TracePattern);
    sequencer.SetEventCount(eventCount);
}

StimulusAction CStimulusDoc::ThenAction(const trace::TraceLevel& level) {
    return {level.thenGoto, level.thenDuration, level.thenWait};
}

StimulusAction CStimulusDoc::ElseAction(const trace::TraceLevel& level) {
    return {level.elseGoto, level.elseDuration, level.elseWait};
}

void CStimulusDoc::Changed(StimulusHint hint, int level) {
    SetModified(true);
    UpdateAllViews(nullptr, hint, {level});
}

void CStimulusDoc::SetIfCondition(int level, const trace::EventExpression& condition) {
    Level(level).ifCondition = condition;
    Changed(StimulusHint::Level, level);
}

void CStimulusDoc::SetOccurs(int level, std::uint32_t occurs) {
    Level(level).occurs = occurs;
    Changed(StimulusHint::Level, level);
}

void CStimulusDoc::SetThenAction(int level, const StimulusAction& action) {
    trace::TraceLevel& entry = Level(level);
    entry.thenGoto = action.gotoLevel;
    entry.thenDuration = action.duration;
    entry.thenWait = action.wait;
    entry.thenTrigger = 0;
    Changed(StimulusHint::Level, level);
}

void CStimulusDoc::SetElseAction(int level, const StimulusAction& action) {
    trace::TraceLevel& entry = Level(level);
    entry.elseGoto = action.gotoLevel;
    entry.elseDuration = action.duration;
    entry.elseWait = action.wait;
    entry.elseTrigger = 0;
    Changed(StimulusHint::Level, level);
}

void CStimulusDoc::SetStimulusNumber(int level, std::int32_t number) {
    Level(level).stimulusNumber = number;
    Changed(StimulusHint::Level, level);
}

void CStimulusDoc::PatternsEdited() {
    Changed(StimulusHint::Patterns);
}

void CStimulusDoc::EventsEdited() {
    Changed(StimulusHint::Events);
}

void CStimulusDoc::ReadFrom(records::RecordFileReader& reader) {
    patterns.Clear();
    events.Clear();
    sequencer.ResetValues();
    signals::SignalList* current = nullptr;
    std::vector<std::string> fields;
    while (reader.NextRecord(fields)) {
        const std::string& keyword = fields[0];
        if (keyword == "Stimulus") {
            current = &patterns;
        } else if (keyword == "Events") {
            current = &events;
        } else if (fields.size() < 2) {
            continue;
        } else if (keyword == "Signal") {
            // Signals before either keyword belong to no list and are skipped with their data lines.
            signals::SignalList spare(signals::ListKind::TracePattern);
            if (fields[1] != "Name")
                signals::ReadSignal(fields, reader, current ? *current : spare, catalogs);
        } else if (keyword == "Control") {
            if (fields[1] != "Level")
                ReadLevelLine(sequencer, fields);
        }
    }
    signals::FinishReadList(patterns);
    signals::FinishReadList(events);
}

std::unique_ptr<CStimulusDoc> CStimulusDoc::Read(const std::string& path,
                                                 const signals::SignalCatalogs& catalogs,
                                                 const analyzer::BoardCapabilities& board,
                                                 platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kStimulusFile);
    if (!reader.Open(path, messages))
        return nullptr;
    auto doc = std::make_unique<CStimulusDoc>(catalogs, board);
    doc->ReadFrom(reader);
    if (!reader.CheckHeader(messages))
        return nullptr;
    return doc;
}

bool CStimulusDoc::ReadBytes(std::string bytes, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kStimulusFile);
    reader.OpenBytes(std::move(bytes));
    ReadFrom(reader);
    UpdateAllViews(nullptr, StimulusHint::Everything, {});
    return reader.CheckHeader(messages);
}

bool CStimulusDoc::Open(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kStimulusFile);
    if (!reader.Open(path, messages))
        return false;
    ReadFrom(reader);
    const bool matched = reader.CheckHeader(messages);
    if (matched) {
        SetPath(path);
        SetModified(false);
    }
    UpdateAllViews(nullptr, StimulusHint::Everything, {});
    return matched;
}

bool CStimulusDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter file;
    if (!file.Create(path, messages))
        return false;
    file.WriteHeader(records::kStimulusFile);
    file.WriteLine("");
    file.WriteRecord({"Stimulus"});
    signals::WriteList(patterns, file, true);
    file.WriteLine("");
    file.WriteRecord({"Events"});
    signals::WriteList(events, file, true);
    file.WriteLine("");
    file.WriteRecord({"Control"});
    file.WriteRecord({"Control", "Level", "If", "Occurs", "Then", "Else", "Stimulus"});
    for (int i = 0; i < kStimulusLevels; ++i) {
        const trace::TraceLevel& level = Level(i);
        file.WriteRecord({"Control", std::to_string(i + 1), trace::ExpressionText(level.ifCondition),
                          std::to_string(level.occurs), StimulusActionText(ThenAction(level)),
                          StimulusActionText(ElseAction(level)), StimulusNumberText(level.stimulusNumber)});
    }
    return file.Commit();
}

} // namespace stimulus
