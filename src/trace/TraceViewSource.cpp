/*
 * Answers a pane's questions about samples, lines and markers from one of two sets of data, chosen
 * by the powerZoom flag. Normal views forward to the document, while power zoom views use its
 * power zoom records and treat line and record index as one number. No trace data is kept here, so
 * the answers follow the document as it changes.
 */
#include "trace/TraceViewSource.h"

#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"

namespace trace {

signals::SignalList& TraceViewSource::List() const {
    return powerZoom ? doc->PowerZoomList() : doc->WaveformList();
}

std::int32_t TraceViewSource::SampleCount() const {
    if (powerZoom)
        return doc->PowerZoomRecords() != nullptr ? kPowerZoomRecords : 0;
    return doc->SampleCount();
}

std::int32_t TraceViewSource::LineCount() const {
    return powerZoom ? SampleCount() : doc->LineCount();
}

std::int32_t TraceViewSource::SampleOfLine(std::int32_t line) const {
    // The count is 0 until the records exist, so until then every line gives -1.
    if (powerZoom)
        return line >= 0 && line < SampleCount() ? line : -1;
    return doc->SampleOfLine(line);
}

bool TraceViewSource::LinesAreSamples() const {
    return powerZoom || doc->LinesAreSamples();
}

std::int32_t TraceViewSource::LineOfSample(std::int32_t sample) const {
    return powerZoom ? sample : doc->LineOfSample(sample);
}

bool TraceViewSource::IsShown(std::int32_t sample) const {
    return powerZoom || doc->IsShown(sample);
}

bool TraceViewSource::IsLoaded(std::int32_t sample) const {
    return doc->IsLoaded(sample, powerZoom);
}

const std::uint8_t* TraceViewSource::Sample(std::int32_t index) const {
    return doc->Sample(index, powerZoom);
}

std::int32_t TraceViewSource::FirstSampleNumber() const {
    // Puts the trigger at number 0: record 0 shows as -255, record 255 as 0 and record 510 as 255.
    return powerZoom ? -kPowerZoomTrigger : doc->FirstSampleNumber();
}

std::int32_t TraceViewSource::Marker(int i) const {
    return powerZoom ? doc->PowerZoomMarker(i) : doc->Marker(i);
}

void TraceViewSource::SetMarker(int i, std::int32_t index) const {
    if (powerZoom)
        doc->SetPowerZoomMarker(i, index);
    else
        doc->SetMarker(i, index);
}

std::int32_t TraceViewSource::MarkerLine(int i) const {
    const std::int32_t sample = Marker(i);
    // The range is tested before the filter is asked, so an unset marker (-1) never reaches
    // IsShown.
    if (sample < 0 || sample >= SampleCount() || !IsShown(sample))
        return -1;
    return LineOfSample(sample);
}

std::int32_t TraceViewSource::FirstMissingSample(std::int32_t firstLine, std::int32_t lastLine) const {
    if (firstLine > lastLine)
        return -1;
    // Lines follow the samples in order, so the samples of the lines lie between those of the two ends.
    const std::int32_t first = SampleOfLine(firstLine);
    const std::int32_t last = SampleOfLine(lastLine);
    // In a power zoom view a line outside 0..510 maps to -1, and the range then counts as having
    // nothing missing.
    if (first < 0 || last < first)
        return -1;
    return doc->FirstUnloaded(first, last, powerZoom);
}

const ChangeSummary& TraceViewSource::Changes() const {
    return doc->Changes(powerZoom);
}

void TraceViewSource::RequestSample(std::int32_t index) const {
    if (!powerZoom)
        doc->RequestSample(index);
}

std::string TraceViewSource::ElapsedText(std::int32_t a, std::int32_t b) const {
    return doc->ElapsedText(a, b, List(), powerZoom);
}

ListingContext TraceViewSource::MakeListingContext() const {
    return doc->MakeListingContext(List(), powerZoom);
}

} // namespace trace
