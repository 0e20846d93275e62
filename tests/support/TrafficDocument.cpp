/*
 * Writes generated bus traffic into a document's own sample buffers, decodes the signal lists from
 * those records and last switches the document over to them.
 */
#include "support/TrafficDocument.h"

#include "signals/SignalUpdate.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"

namespace testsupport {

namespace {

// Each signal is given room for count samples before the decoding fills it from the records.
void Fill(signals::SignalList& list, std::uint32_t count, const std::uint8_t* records) {
    for (auto& signal : list)
        signals::Resize(*signal, count);
    signals::UpdateFromSamples(list, 0, count, records);
}

} // namespace

void FillDocumentWithTraffic(trace::CVantorDoc& doc, const sim::TrafficOptions& options, int before,
                             int after, std::uint32_t timeStamp) {
    trace::TraceUpload& own = doc.OwnSamples();
    std::uint8_t* records = own.Allocate(before, after);
    // Sample 0 falls right after the leading part: with before = 100, the record at index 0 is
    // sample -100 and the one at index 100 is sample 0.
    own.SetFirstSampleNumber(-before);
    sim::FillWithTraffic(options, records, own.SampleCount(), timeStamp);
    own.MarkLoaded(0, own.SampleCount());
    const auto count = static_cast<std::uint32_t>(own.SampleCount());
    Fill(doc.WaveformList(), count, records);
    Fill(doc.StateList(), count, records);
    doc.TakeOverFileSamples();
}

void FillPowerZoomWithTraffic(trace::CVantorDoc& doc, const sim::TrafficOptions& options,
                              std::uint32_t timeStamp) {
    std::uint8_t* records = doc.FilePowerZoomRecords();
    sim::FillWithTraffic(options, records, trace::kPowerZoomRecords, timeStamp);
    Fill(doc.PowerZoomList(), trace::kPowerZoomRecords, records);
    doc.UseFilePowerZoom();
}

} // namespace testsupport
