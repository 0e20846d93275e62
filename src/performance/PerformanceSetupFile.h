#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
}

namespace performance {

struct PerformanceSetup;

// The performance setup file: "<name>.psu" in the working directory, key=value lines that keep the
// chart style, the grid and each item's type, cycle, colour and pen style (not the chart kind, the
// address ranges, the interval or the name, which is the file's).
class PerformanceSetupFile {
public:
    static constexpr double kVersion = 1.0;

    explicit PerformanceSetupFile(std::filesystem::path folder) : folder(std::move(folder)) {}

    std::filesystem::path PathOf(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The names of every setup file of the folder, without folder and extension, sorted.
    std::vector<std::string> Names() const;

    // Resets the display settings and items of `setup` and reads the file into it; false when it
    // cannot be opened (the caller says so). A version other than 1.0 warns and keeps what was read.
    bool Load(PerformanceSetup& setup, const std::string& name, platform::MessageSink& messages) const;
    // The same from the file's text.
    static void Parse(PerformanceSetup& setup, const std::string& text, platform::MessageSink& messages);

    // Writes the setup under `name`; shows "Error opening file %s to write setup." when that fails, and
    // "Saved performance setup." when it worked.
    bool Save(const PerformanceSetup& setup, const std::string& name, platform::MessageSink& messages) const;
    static std::string Text(const PerformanceSetup& setup);

private:
    std::filesystem::path folder;
};

// The Save button's rule: a name is needed, and an existing file is replaced without asking only when
// the name is the one the dialog opened with.
enum class SetupSaveCheck { NeedsName, AskOverwrite, Save };
SetupSaveCheck CheckSetupSave(const std::string& name, bool nameEdited, bool fileExists);

} // namespace performance
