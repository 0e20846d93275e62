#pragma once

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
}

namespace stimulus::ui {

// What the stimulus windows work with; everything is owned by the program.
struct StimulusWindowServices {
    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    signals::SignalCatalogs& catalogs;
};

} // namespace stimulus::ui
