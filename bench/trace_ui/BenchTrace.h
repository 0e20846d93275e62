#pragma once

// A trace document of simulated PCI traffic read as from a file, with a trace view of one kind on it,
// 1920 x 1080 and centred on the trigger, which lies in the middle of the trace.

#include "display/ui/StateListPane.h"
#include "display/ui/WaveformPane.h"
#include "link/AnalyzerLink.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/MemoryProfile.h"
#include "platform/MessageSink.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "signals/SignalCatalogs.h"
#include "support/TrafficDocument.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CTraceView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace bench {

inline const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 0);

class QuietSink : public platform::MessageSink {
public:
    void Show(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

struct BenchTrace {
    signals::SignalCatalogs catalogs;
    QuietSink messages;
    // Settings at their defaults, and a link that is never opened: the document is read from a file.
    platform::MemoryProfile profile;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    std::unique_ptr<trace::CVantorDoc> doc;
    std::unique_ptr<trace::ui::CTraceView> view;

    BenchTrace(int samples, trace::TraceViewKind kind) {
        catalogs.BuildCatalogs(kBoard);
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kBoard;
        context.messages = &messages;
        doc = std::make_unique<trace::CVantorDoc>(context, false);
        const int before = samples / 2;
        // The time stamp of a 33 MHz clock: 30 ns.
        testsupport::FillDocumentWithTraffic(*doc, {}, before, samples - before - 1, 30u << 2);
        view = std::make_unique<trace::ui::CTraceView>(
            *doc, nullptr, trace::ui::TraceWindowServices{link, profile, messages, waiter, clock, catalogs},
            kind);
        view->resize(1920, 1080);
        view->FirstUpdate();
        QWidget* pane = view->Pane() ? static_cast<QWidget*>(view->Pane()) : view->Waveform();
        pane->resize(1920, 1080);
        view->CenterOn(doc->Marker(trace::CVantorDoc::kTriggerMarker));
    }
};

// One trace of each length for the whole run: building a long one takes seconds.
inline BenchTrace& SharedTrace(int samples, trace::TraceViewKind kind) {
    static std::map<std::pair<int, trace::TraceViewKind>, std::unique_ptr<BenchTrace>> traces;
    auto& t = traces[{samples, kind}];
    if (!t)
        t = std::make_unique<BenchTrace>(samples, kind);
    return *t;
}

} // namespace bench
