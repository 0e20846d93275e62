#pragma once

#include "platform/Document.h"

namespace trace {

// The numbered update notices that a trace document sends to its views.
enum TraceDocHint : int {
    kHintMarker1 = 1,
    kHintMarker2 = 2,
    kHintPowerZoomMarker1 = 3,
    kHintPowerZoomMarker2 = 4,
    kHintCaptureStarted = 5,
    kHintCaptureTakenOver = 6,
    kHintFileRead = 7,
    kHintBlockArrived = 8,
    kHintGoToSample = 9,
    kHintDescription = 10,
    kHintSetupName = 11,
    kHintFilterApplied = 12,
    kHintTryMarks = 13, // Try on Saved Trace's marks came or went
};

// What a notice carries: the block of hint 8 (first index, count, power zoom flag) or the sample of
// hint 9 (index in `first`, power zoom flag).
struct TraceDocUpdate {
    int first = 0;
    int count = 0;
    bool powerZoom = false;
};

// A view of a trace document; told of every change by a numbered notice, always on the user-interface
// thread.
using TraceDocObserver = platform::ViewOf<TraceDocHint, TraceDocUpdate>;

} // namespace trace
