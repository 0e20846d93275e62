#pragma once

#include <string>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class DataFolders;
class MessageSink;
class Profile;
class WaitHelper;
} // namespace platform

namespace config {
class PciIdDatabase;
}

namespace config::ui {

// What the configuration and compliance windows work with; everything is owned by the program.
struct ConfigWindowServices {
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    platform::WaitHelper& waiter;
    platform::Clock& clock;
    const platform::DataFolders& folders;
    // The system's PCI ID database (empty when it could not be read) and why it could not be.
    const PciIdDatabase& database;
    const std::string& databaseError;
};

} // namespace config::ui
