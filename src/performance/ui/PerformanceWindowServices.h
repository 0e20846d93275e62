#pragma once

#include "shell/CommandId.h"

#include <filesystem>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
class Profile;
} // namespace platform

namespace performance::ui {

// What the performance windows work with; everything is owned by the program.
struct PerformanceWindowServices {
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    // Paces the measurements' timers.
    platform::Clock& clock;
    // Where the setup files are: the working directory the program started in.
    std::filesystem::path setupFolder;
};

// The ids the shell gave the performance type's own commands.
struct PerformanceCommands {
    shell::CommandId exportCsv = shell::CommandId::None;
};

} // namespace performance::ui
