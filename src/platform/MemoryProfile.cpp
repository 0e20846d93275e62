/*
 * Keeps settings as text in one map keyed by the pair of section and key, and holds the mutex
 * during each lookup and store.
 */
#include "platform/MemoryProfile.h"

#include <cstdlib>

namespace platform {

int MemoryProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    std::lock_guard guard(lock);
    auto it = values.find({section, key});
    if (it == values.end())
        return defaultValue;
    // Text without a leading number reads as 0, so defaultValue stands in only for a missing key:
    // a stored "abc" gives 0.
    return std::atoi(it->second.c_str());
}

std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    std::lock_guard guard(lock);
    auto it = values.find({section, key});
    return it == values.end() ? defaultValue : it->second;
}

void MemoryProfile::SetInt(const std::string& section, const std::string& key, int value) {
    // Takes no lock here, because SetString locks the same non-recursive mutex.
    SetString(section, key, std::to_string(value));
}

void MemoryProfile::SetString(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard guard(lock);
    values[{section, key}] = value;
}

} // namespace platform
