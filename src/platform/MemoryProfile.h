#pragma once

#include "platform/Profile.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

// A settings store held in memory: used by tests and by command-line tools that must not touch
// the user's own settings.
class MemoryProfile : public Profile {
public:
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void SetInt(const std::string& section, const std::string& key, int value) override;
    void SetString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    mutable std::mutex lock;
    std::map<std::pair<std::string, std::string>, std::string> values;
};

} // namespace platform
