// Feeds arbitrary bytes to the stimulus file reader: it may not crash, hang or read outside what it
// allocated, and a program read from any bytes must pack into its three analyzer blocks and give the
// texts its window shows.
#include "FuzzCatalogs.h"
#include "platform/RecordingMessageSink.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/StimulusBlocks.h"

#include <cstddef>
#include <cstdint>
#include <string>

using fuzzing::Catalogs;
using fuzzing::kBoard;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;
    stimulus::CStimulusDoc doc(Catalogs(), kBoard);
    doc.ReadBytes(bytes, sink);
    stimulus::StimulusBlocks::EventBlock(doc.Events(), doc.EventCount());
    stimulus::StimulusBlocks::PatternBlock(doc.Patterns());
    stimulus::StimulusBlocks::LevelBlock(doc.Sequencer());
    for (int i = 0; i < stimulus::kStimulusLevels; ++i) {
        const trace::TraceLevel& level = doc.Level(i);
        stimulus::StimulusActionText(stimulus::CStimulusDoc::ThenAction(level));
        stimulus::StimulusActionText(stimulus::CStimulusDoc::ElseAction(level));
        stimulus::StimulusNumberText(level.stimulusNumber);
        trace::ExpressionText(level.ifCondition);
    }
    return 0;
}
