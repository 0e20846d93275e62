#pragma once

#include "platform/Profile.h"

#include <QSettings>

#include <mutex>

namespace platform {

// The settings store over QSettings: organisation "Haldenware", application "Quillon!" or
// "Quillon!-<instance>", so that named instances keep their settings apart.
class QtProfile : public Profile {
public:
    explicit QtProfile(const std::string& applicationName);

    int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void SetInt(const std::string& section, const std::string& key, int value) override;
    void SetString(const std::string& section, const std::string& key, const std::string& value) override;

    QString FileName() const {
        std::lock_guard guard(lock);
        return settings.fileName();
    }
    void Sync() {
        std::lock_guard guard(lock);
        settings.sync();
    }

private:
    // The connect sequence reads the settings on its own thread while the windows use them.
    mutable std::mutex lock;
    mutable QSettings settings;
};

} // namespace platform
