#pragma once

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
}

namespace checks::ui {

// What the anomaly detection and backplane test windows use.
struct ChecksWindowServices {
    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
};

} // namespace checks::ui
