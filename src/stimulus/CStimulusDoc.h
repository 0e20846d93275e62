#pragma once

#include "link/BoardCapabilities.h"
#include "platform/Document.h"
#include "signals/SignalList.h"
#include "stimulus/StimulusText.h"
#include "trace/TraceSetup.h"

#include <memory>
#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
}
namespace signals {
class SignalCatalogs;
}

namespace stimulus {

// What changed in a stimulus document: everything (a file was read), one level, the patterns or the
// events.
enum class StimulusHint { Everything, Level, Patterns, Events };
// The level a Level notice is about (0-based); -1 otherwise.
struct StimulusChange {
    int level = -1;
};

// A stimulus program: fifteen patterns S1..S15 that the analyzer drives, the events E1..E8 (four on the
// Kestrel board) that its levels wait for, and a sequencer of fifteen levels SL1..SL15. The sequencer is
// a trace setup of which only the levels count: each level waits for its If event Occurs times, drives
// its pattern for the Then action's duration, waits, and goes to the Then level; STOP (level 15) ends the
// program.
//
// The patterns are a StimulusPattern list: bit n-1 of a signal's Data word is the level pattern Sn
// drives on that sample bit, bit n-1 of its Mask word whether Sn drives the bit at all.
class CStimulusDoc : public platform::DocumentOf<StimulusHint, StimulusChange> {
public:
    // A new program: the bus kind's default pattern and event lists and the sequencer's reset state (SL1
    // waits for All, drives S1 and goes to SL1).
    CStimulusDoc(const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board);

    signals::SignalList& Patterns() { return patterns; }
    const signals::SignalList& Patterns() const { return patterns; }
    signals::SignalList& Events() { return events; }
    const signals::SignalList& Events() const { return events; }
    int EventCount() const { return eventCount; }
    trace::TraceSetup& Sequencer() { return sequencer; }
    const trace::TraceSetup& Sequencer() const { return sequencer; }
    const analyzer::BoardCapabilities& Board() const { return board; }

    // Level `level` (0-based) of SL1..SL15.
    trace::TraceLevel& Level(int level) { return sequencer.Level(level); }
    const trace::TraceLevel& Level(int level) const { return sequencer.Level(level); }
    static StimulusAction ThenAction(const trace::TraceLevel& level);
    static StimulusAction ElseAction(const trace::TraceLevel& level);

    // The edits the level row makes; each marks the document modified and tells the views.
    void SetIfCondition(int level, const trace::EventExpression& condition);
    void SetOccurs(int level, std::uint32_t occurs);
    // Also clears the level's trigger flag, which the stimulus does not use.
    void SetThenAction(int level, const StimulusAction& action);
    void SetElseAction(int level, const StimulusAction& action);
    void SetStimulusNumber(int level, std::int32_t number);
    // The pattern grids edited their lists in place.
    void PatternsEdited();
    void EventsEdited();

    // The stimulus file (.stm). Read shows "Error opening file %s." or the header check's message and
    // gives null; Write shows "Error creating file %s." and leaves the old file when it fails.
    static std::unique_ptr<CStimulusDoc> Read(const std::string& path,
                                              const signals::SignalCatalogs& catalogs,
                                              const analyzer::BoardCapabilities& board,
                                              platform::MessageSink& messages);
    // Reads the file's records into this document in place of what it held; false when the header check
    // failed (what was read stays).
    bool ReadBytes(std::string bytes, platform::MessageSink& messages);
    // The window's Open: reads the file into this document and refreshes every view; false (with the
    // message shown) when it cannot be opened or fails its header check.
    bool Open(const std::string& path, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;

private:
    void Changed(StimulusHint hint, int level = -1);
    void ReadFrom(records::RecordFileReader& reader);

    const signals::SignalCatalogs& catalogs;
    analyzer::BoardCapabilities board;
    signals::SignalList patterns{signals::ListKind::StimulusPattern};
    signals::SignalList events{signals::ListKind::TracePattern};
    int eventCount = trace::TraceSetup::kMaxEvents;
    trace::TraceSetup sequencer;
};

} // namespace stimulus
