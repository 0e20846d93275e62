#pragma once

#include "sim/SimTraffic.h"

#include <cstdint>

namespace trace {
class CVantorDoc;
}

namespace testsupport {

// A trace document as the file reader leaves it, holding before + after + 1 records of the traffic
// (the trigger numbered 0) with its Waveform and State lists filled; every record carries the time
// stamp field `timeStamp`. For tests and benchmarks of the trace windows.
void FillDocumentWithTraffic(trace::CVantorDoc& doc, const sim::TrafficOptions& options, int before,
                             int after, std::uint32_t timeStamp);
// Gives the document a power zoom capture of the traffic: 511 records and the power zoom list.
void FillPowerZoomWithTraffic(trace::CVantorDoc& doc, const sim::TrafficOptions& options,
                              std::uint32_t timeStamp);

} // namespace testsupport
