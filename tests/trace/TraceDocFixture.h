/*
 * Builds trace documents for tests and records what they report. The fixture's constructor fills
 * the catalogs for one board, Context() passes out pointers to them and to the message sink, and a
 * document reports to the log once AddView has attached it. Those pointers lead into the fixture,
 * so a context must not be used after the fixture is gone.
 */
#pragma once

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDocObserver.h"
#include "trace/TraceUpload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tracedoc {

inline const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, analyzer::kPci, 0);

// Every notice a document sent.
class HintLog : public trace::TraceDocObserver {
public:
    struct Entry {
        int hint;
        trace::TraceDocUpdate data;
    };
    void OnUpdate(platform::View*, trace::TraceDocHint hint, const trace::TraceDocUpdate& data) override {
        entries.push_back({hint, data});
    }
    // Drops the data but keeps the order of arrival, so a test can compare a whole sequence of
    // notices at once.
    std::vector<int> Hints() const {
        std::vector<int> hints;
        for (const auto& e : entries)
            hints.push_back(e.hint);
        return hints;
    }
    std::vector<Entry> entries;
};

// Sets `count` bits of sample record `record` from sample bit `first`.
inline void SetBits(std::uint8_t* record, int first, int count, std::uint64_t value) {
    for (int k = 0; k < count; ++k) {
        const int bit = first + k;
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        // Zero bits are cleared too, so rewriting a field leaves nothing of its old value. Bit
        // 110, for example, is mask 0x40 of byte 13.
        record[bit / 8] = ((value >> k) & 1) != 0 ? (record[bit / 8] | mask) : (record[bit / 8] & ~mask);
    }
}

// A PCI board's catalogs, a message log, and documents made on them.
class TraceDocTest : public ::testing::Test {
protected:
    TraceDocTest() { catalogs.BuildCatalogs(kPci32); }

    trace::TraceDocContext Context(trace::TraceUpload* upload = nullptr) {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kPci32;
        context.messages = &messages;
        context.analyzerUpload = upload;
        return context;
    }

    std::unique_ptr<trace::CVantorDoc> FileDoc() {
        auto doc = std::make_unique<trace::CVantorDoc>(Context(), false);
        // Attached after construction, so notices sent by the constructor are not logged.
        doc->AddView(log);
        return doc;
    }

    // Sets the search (or filter) pattern of a document to want `value` in AD[7:0].
    static void WantAdByte(signals::SignalList& pattern, std::uint8_t value) {
        for (auto& signal : pattern) {
            if (signal->dataIndex >= 0 && signal->dataIndex < 8 && signal->baseName == "AD") {
                signal->SetDataBit(0, ((value >> signal->dataIndex) & 1) != 0);
                // Set for zero bits as well: 0x10 also wants the other seven bits to be 0.
                signal->SetMaskBit(0, true);
            }
        }
    }

    signals::SignalCatalogs catalogs;
    platform::RecordingMessageSink messages;
    HintLog log;
};

} // namespace tracedoc
