#pragma once

#include "trace/ListingValue.h"

#include <cstdint>
#include <string>

namespace signals {
class SignalList;
}

namespace trace {

class ChangeSummary;
class CVantorDoc;

// What a trace view gives its pane in place of the document. A normal view passes the document
// through: its samples, display lines, filter and markers. A power zoom view shows the 511 power zoom
// records around the trigger instead, where line and sample are the same, nothing is filtered, the
// markers are the power zoom markers, sample numbers start at -255 and times are in picoseconds.
class TraceViewSource {
public:
    TraceViewSource(CVantorDoc& doc, bool powerZoom) : doc(&doc), powerZoom(powerZoom) {}

    CVantorDoc& Document() const { return *doc; }
    bool IsPowerZoom() const { return powerZoom; }
    // The Waveform list, or the power zoom list.
    signals::SignalList& List() const;

    // 511 in a power zoom view once its records exist (0 before), else the document's counts.
    std::int32_t SampleCount() const;
    std::int32_t LineCount() const;
    std::int32_t SampleOfLine(std::int32_t line) const;
    // Line and sample are the same number: drawing may skip the mapping.
    bool LinesAreSamples() const;
    std::int32_t LineOfSample(std::int32_t sample) const;
    bool IsShown(std::int32_t sample) const;
    bool IsLoaded(std::int32_t sample) const;
    const std::uint8_t* Sample(std::int32_t index) const;
    std::int32_t FirstSampleNumber() const;

    // 0 the trigger, 1 and 2 the user's markers; -1 = not set.
    std::int32_t Marker(int i) const;
    void SetMarker(int i, std::int32_t index) const;
    // The display line of a marker, -1 when it is unset or hidden by the filter.
    std::int32_t MarkerLine(int i) const;

    // The first sample of the lines first .. last that has not arrived yet; -1 when all have.
    std::int32_t FirstMissingSample(std::int32_t firstLine, std::int32_t lastLine) const;
    // Asks for the block of a sample that has not arrived (power zoom records come in one piece).
    void RequestSample(std::int32_t index) const;
    // Which record bits change where along the lines shown (the power zoom records in a power zoom view).
    const ChangeSummary& Changes() const;
    // The time from sample a to sample b over the shown list.
    std::string ElapsedText(std::int32_t a, std::int32_t b) const;
    ListingContext MakeListingContext() const;

private:
    CVantorDoc* doc;
    bool powerZoom;
};

} // namespace trace
