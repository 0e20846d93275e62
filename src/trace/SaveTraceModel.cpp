/*
 * Saves a range of trace samples in steps that fit a timer. Ok checks the range, creates the file
 * and writes its head; each Tick then carries on from the stored index until it meets a block that
 * is not loaded, and Finish adds the power zoom records and commits. The state decides which call
 * has an effect: Ok acts only while editing and Tick only while writing.
 */
#include "trace/SaveTraceModel.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "records/SampleBits.h"
#include "records/SampleRecord.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceUpload.h"

namespace trace {

// Apart from the path and description, the input holds pointers into the document, so the document
// must outlive the input and a model made from it.
SaveTraceInput SaveTraceInput::ForDocument(CVantorDoc& doc, const std::filesystem::path& path,
                                           bool waveformOpen, bool stateOpen, bool powerZoomOpen) {
    SaveTraceInput input;
    input.path = path;
    input.description = doc.Description();
    input.samples = &doc.Upload();
    input.setup = &doc.Setup();
    input.waveform = waveformOpen ? &doc.WaveformList() : nullptr;
    input.state = stateOpen ? &doc.StateList() : nullptr;
    input.powerZoom = powerZoomOpen ? &doc.PowerZoomList() : nullptr;
    input.filterPass = &doc.FilterPass();
    input.absent = &doc.Absent();
    // The analyzer's power zoom capture counts once both of its blocks have arrived.
    const bool powerZoomLoaded = doc.IsRealTime() ? doc.Upload().PowerZoomLoaded() : true;
    input.powerZoomRecords = powerZoomLoaded ? doc.PowerZoomRecords() : nullptr;
    return input;
}

SaveTraceModel::SaveTraceModel(const SaveTraceInput& input, platform::MessageSink& messages)
    : input(input), messages(messages) {
    // Without an upload the capture counts as empty, so Ok finishes at once and Tick never reaches
    // its use of the samples pointer.
    if (input.samples != nullptr) {
        before = input.samples->Before();
        after = input.samples->After();
        empty = input.samples->SampleCount() == 0;
    }
    SetAll();
}

void SaveTraceModel::SetAll() {
    start = -before;
    end = after;
}

std::string SaveTraceModel::PercentText() const {
    return platform::Format("%d%%", percent);
}

bool SaveTraceModel::Included(int sampleIndex) const {
    // A filter set of size 0 counts as no filter, and every sample passes it.
    if (input.filterPass != nullptr && input.filterPass->Size() != 0 && !input.filterPass->Get(sampleIndex))
        return false;
    // Samples a trace file did not hold are not part of the trace.
    return input.absent == nullptr || !input.absent->Get(sampleIndex);
}

bool SaveTraceModel::Ok() {
    if (state != State::Editing)
        return false;
    // The range checks come before the file is created, so after a failed one the state is still
    // Editing and Ok can be called again.
    if (start < -before || start > after) {
        messages.Show(
            platform::Format("Start sample of %d must be between %d and %d.", start, -before, after));
        return false;
    }
    if (end < -before || end > after) {
        messages.Show(platform::Format("End sample of %d must be between %d and %d.", end, -before, after));
        return false;
    }
    if (start > end) {
        messages.Show("End sample must be >= start sample.");
        return false;
    }
    if (!writer.Create(input.path, messages)) {
        state = State::Failed;
        return false;
    }
    static const TraceSetup kNoSetup;
    TraceDataFile::WriteHead(writer, input.description, input.setup != nullptr ? *input.setup : kNoSetup,
                             input.waveform, input.state, input.powerZoom);
    // An empty capture gets no data section, but Finish still writes the power zoom records if
    // there are any.
    if (empty) {
        Finish();
        return state == State::Done;
    }
    TraceDataFile::WriteDataHeader(writer, start, end);
    state = State::Writing;
    // Turns trigger-relative numbers into indices from 0: with before = 100, a range of -100 to 50
    // becomes 0 to 150.
    index = start + before;
    endIndex = end + before;
    percent = 0;
    return true;
}

bool SaveTraceModel::Tick() {
    if (state != State::Writing)
        return state == State::Done;
    TraceUpload& upload = *input.samples;
    const std::uint8_t* samples = upload.Samples();
    std::string chunk;
    auto flush = [&] {
        if (!chunk.empty()) {
            chunk.resize(chunk.size() - 2); // WriteLine adds the last line end
            writer.WriteLine(chunk);
            chunk.clear();
        }
    };
    while (index <= endIndex) {
        if (samples == nullptr || !upload.IsSampleLoaded(index)) {
            // The chunk is local to this tick and the index has already moved past its samples, so
            // returning without the flush would lose those lines.
            flush();
            upload.RequestBlock(index);
            return false;
        }
        // A block at a time: its samples are all loaded when its first one is.
        const int blockEnd = std::min(endIndex, (index / kBlockSamples + 1) * kBlockSamples - 1);
        // If a block held 100 samples, index 250 would give a blockEnd of 299, or endIndex if that
        // is smaller.
        for (; index <= blockEnd; ++index) {
            if (Included(index)) {
                TraceDataFile::AppendSampleLine(
                    chunk, index - before, samples + static_cast<std::size_t>(index) * records::kSampleBytes);
                chunk += "\r\n";
            }
        }
        // Gathers about 1 MiB before writing; the size is tested between blocks, so a chunk can
        // exceed that by one block of lines.
        if (chunk.size() > (1u << 20))
            flush();
        // The index is now one past the last sample handled. Progress counts from index 0, not
        // from the start of the range: 501 with an endIndex of 1000 gives 50. The 64-bit product
        // cannot overflow, and an endIndex of 0 would divide by zero.
        percent =
            endIndex > 0 ? static_cast<int>(static_cast<std::int64_t>(index - 1) * 100 / endIndex) : 100;
    }
    flush();
    TraceDataFile::WriteDataEnd(writer);
    Finish();
    return state == State::Done;
}

void SaveTraceModel::Finish() {
    if (input.powerZoomRecords != nullptr)
        TraceDataFile::WritePowerZoom(writer, input.powerZoomRecords);
    // The commit result alone decides between Done and Failed; percent becomes 100 either way.
    state = writer.Commit() ? State::Done : State::Failed;
    percent = 100;
}

void SaveTraceModel::Cancel() {
    // After Done or Failed a cancel changes nothing, so a finished file stays in place.
    if (state == State::Writing || state == State::Editing) {
        writer.Abandon();
        state = State::Cancelled;
    }
}

} // namespace trace
