#pragma once

#include "config/ConfigDeviceRecord.h"
#include "platform/Document.h"

#include <memory>
#include <string>

namespace platform {
class DataFolders;
class MessageSink;
} // namespace platform

namespace config {

enum class ConfigHint { Device };
struct ConfigChange {};

// A Configuration Space document: the device the last scan found, with its names. Its file keeps
// nothing: Save writes an empty file and reading one gives a document with no device.
class CConfigDoc : public platform::DocumentOf<ConfigHint, ConfigChange> {
public:
    // Reads the name maps for the device record, their warnings shown.
    CConfigDoc(const platform::DataFolders& folders, platform::MessageSink& messages);

    ConfigDeviceRecord& Device() { return device; }
    const ConfigDeviceRecord& Device() const { return device; }
    // The device a scan found, or the demo device; every view is told.
    void SetDevice(const ConfigDeviceRecord::Raw& raw, bool demo = false);
    // The device shown is the sample of demo mode, not one the analyzer found.
    bool IsDemoData() const { return demo; }

    // Null when the file cannot be opened (the message shown).
    static std::unique_ptr<CConfigDoc> Read(const std::string& path, const platform::DataFolders& folders,
                                            platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;
    // The device is what the analyzer shows now, not something to save.
    bool HasUnsavedChanges() const override { return false; }

private:
    ConfigDeviceRecord device;
    bool demo = false;
};

} // namespace config
