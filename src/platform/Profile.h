#pragma once

#include <string>

namespace platform {

// The per-user settings store: a section and a key lead to an integer or a text.
class Profile {
public:
    virtual ~Profile() = default;
    virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const = 0;
    virtual void SetInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void SetString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

} // namespace platform
