#pragma once

#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "stimulus/CStimulusDoc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace stimulustest {

inline analyzer::BoardCapabilities OspreyPci() {
    return {analyzer::kOsprey, false, analyzer::kPci, 0};
}

// Pattern or event `word` of `list` wants `value` on the members of bus signal `baseName` from bit
// `firstBit` on (member k takes bit k - firstBit).
inline void Want(signals::SignalList& list, int word, const std::string& baseName, int firstBit, int bits,
                 std::uint64_t value) {
    for (auto& signal : list) {
        if (signal->baseName != baseName)
            continue;
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (k < firstBit || k >= firstBit + bits)
            continue;
        signal->SetDataBit(static_cast<std::uint32_t>(word), ((value >> (k - firstBit)) & 1) != 0);
        signal->SetMaskBit(static_cast<std::uint32_t>(word), true);
    }
}

} // namespace stimulustest
