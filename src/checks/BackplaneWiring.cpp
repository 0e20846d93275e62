#include "checks/BackplaneWiring.h"

#include <sstream>

namespace checks {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

bool BitOf(const BackplaneSignalList& list, const std::string& name, int& bit, std::string& error) {
    const int entry = list.FindLoosely(name);
    if (entry < 0) {
        error = "the board's backplane has no signal \"" + name + "\"";
        return false;
    }
    bit = list.Entries()[static_cast<std::size_t>(entry)].testBit;
    return true;
}

} // namespace

bool ParseSensitivity(const std::string& text, int& value) {
    static const char* const kNames[] = {"normal", "high", "low"};
    for (int i = 0; i < 3; ++i)
        if (text == kNames[i]) {
            value = i;
            return true;
        }
    return false;
}

bool ParseBackplaneShorts(const BackplaneSignalList& list, const std::string& text,
                          std::vector<BackplaneShort>& shorts, std::string& error) {
    for (const std::string& item : Split(text, ',')) {
        BackplaneShort fault;
        std::string pair = item;
        if (const auto at = item.find('@'); at != std::string::npos) {
            pair = item.substr(0, at);
            fault.marginal = true;
            if (!ParseSensitivity(item.substr(at + 1), fault.threshold)) {
                error = "the threshold of \"" + item + "\" is not normal, high or low";
                return false;
            }
        }
        const auto equals = pair.find('=');
        if (equals == std::string::npos) {
            error = "a short is written A=B, not \"" + item + "\"";
            return false;
        }
        if (!BitOf(list, pair.substr(0, equals), fault.first, error) ||
            !BitOf(list, pair.substr(equals + 1), fault.second, error))
            return false;
        shorts.push_back(fault);
    }
    return true;
}

bool ParseBackplaneOpen(const BackplaneSignalList& list, const std::string& text, std::vector<int>& open,
                        std::string& error) {
    for (const std::string& name : Split(text, ',')) {
        int bit = 0;
        if (!BitOf(list, name, bit, error))
            return false;
        open.push_back(bit);
    }
    return true;
}

} // namespace checks
