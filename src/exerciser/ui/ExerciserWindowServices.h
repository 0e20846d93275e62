#pragma once

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
class Profile;
class UiDispatcher;
} // namespace platform

namespace exerciser::ui {

// What the Master and Target windows work with; everything is owned by the program.
struct ExerciserWindowServices {
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    // Where the link's completions come back to the user-interface thread.
    platform::UiDispatcher& dispatcher;
};

} // namespace exerciser::ui
