// Feeds arbitrary bytes to the performance file reader and to the performance setup file reader:
// neither may crash, hang or read outside what it allocated, and a document read from any bytes must
// show its labels, value boxes and graphs and write its CSV lines without fault.
#include "display/MinMaxGraphModel.h"
#include "display/TimeGraphModel.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceSetup.h"
#include "performance/PerformanceSetupFile.h"
#include "performance/ReadingFollower.h"
#include "platform/RecordingMessageSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;

    static performance::CPerformanceDoc doc; // one store for every input: it is 5 MB
    doc.ReadBytes(bytes, sink);
    for (int i = 0; i < performance::PerformanceSetup::kItems; ++i)
        (void)doc.ItemLabel(i);
    const performance::ChartLook look = performance::CPerformanceDoc::LookOf(doc.Setup().chartKind);
    display::TimeGraphModel time;
    time.scale = look.scale;
    time.ResetItems();
    time.StartAt(doc.FirstHeldReading());
    display::MinMaxGraphModel bars;
    bars.scale = look.scale;
    bars.ResetItems();
    for (int i = 0; i < performance::PerformanceSetup::kItems; ++i)
        if (doc.Setup().items[static_cast<std::size_t>(i)].Measured()) {
            time.EnableItem(i);
            bars.EnableItem(i);
        }
    time.Tick(doc.Results());
    time.Scroll(display::TimeGraphModel::ScrollCode::PageLeft, 0, doc.Results());
    time.Scroll(display::TimeGraphModel::ScrollCode::ThumbTrack, doc.Results().ResultCount() / 2,
                doc.Results());
    performance::ReadingFollower follower;
    follower.Reset(doc.FirstHeldReading());
    follower.Follow(doc, [&](const performance::PerformanceResults::Reading& r) { bars.AddReading(r); });
    for (int i = 0; i < 8; ++i)
        (void)follower.BoxText(doc, i, performance::ValueMode::Average), (void)bars.BarOf(i);

    performance::PerformanceSetup setup;
    performance::PerformanceSetupFile::Parse(setup, bytes, sink);
    (void)performance::PerformanceSetupFile::Text(setup);
    return 0;
}
