#pragma once

#include "records/RecordFileWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class SampleBits;
} // namespace records
namespace signals {
class SignalList;
}

namespace trace {

class CVantorDoc;
class TraceSetup;
class TraceUpload;

// What the Save Trace dialog is given: where to write, the document's description and setup, the
// upload holding the samples, the lists of the windows open on the document (null: none of that kind),
// which samples pass the filter and which a file document lacks, and the power zoom records when the
// power zoom capture is loaded.
struct SaveTraceInput {
    std::filesystem::path path;
    std::string description;
    TraceUpload* samples = nullptr;
    const TraceSetup* setup = nullptr;
    const signals::SignalList* waveform = nullptr;
    const signals::SignalList* state = nullptr;
    const signals::SignalList* powerZoom = nullptr;
    const records::SampleBits* filterPass = nullptr; // null: every sample passes
    const records::SampleBits* absent = nullptr;     // null: none is absent
    const std::uint8_t* powerZoomRecords = nullptr;

    // The input for saving a document, with the lists of the windows that are open on it.
    static SaveTraceInput ForDocument(CVantorDoc& doc, const std::filesystem::path& path, bool waveformOpen,
                                      bool stateOpen, bool powerZoomOpen);
};

// The model half of the Save Trace dialog: the sample range with its checks, and the writing of the
// trace data file, which waits for samples not yet uploaded by asking for their blocks on each tick
// of the dialog's 500 ms timer. The file appears at its path only when it is complete: a cancelled or
// failed save leaves whatever was there before.
class SaveTraceModel {
public:
    enum class State { Editing, Writing, Done, Cancelled, Failed };

    SaveTraceModel(const SaveTraceInput& input, platform::MessageSink& messages);

    // Start and End are sample numbers relative to the trigger, initially -before and after.
    int Start() const { return start; }
    int End() const { return end; }
    void SetStart(int number) { start = number; }
    void SetEnd(int number) { end = number; }
    void SetAll(); // puts -before and after back
    int Before() const { return before; }
    int After() const { return after; }

    // OK: checks the range (a failed check shows its message and leaves the dialog editing), creates
    // the file and writes everything before the samples. An empty capture is finished at once. True
    // when writing has started or finished.
    bool Ok();
    // A timer tick: writes the samples whose blocks have arrived, asks for the first missing block and
    // returns; finishes the file after the last sample. True when the dialog may close (Done).
    bool Tick();
    void Cancel();

    State CurrentState() const { return state; }
    bool IsWriting() const { return state == State::Writing; }
    // The controls Start, End, All and OK are enabled while editing.
    bool ControlsEnabled() const { return state == State::Editing; }
    int Percent() const { return percent; }
    std::string PercentText() const;
    // The index the next tick continues from.
    int CurrentIndex() const { return index; }

private:
    void Finish();
    bool Included(int sampleIndex) const;

    SaveTraceInput input;
    platform::MessageSink& messages;
    records::RecordFileWriter writer;
    State state = State::Editing;
    int before = 0;
    int after = 0;
    bool empty = true;
    int start = 0;
    int end = 0;
    int index = 0;
    int endIndex = 0;
    int percent = 100;
};

} // namespace trace
