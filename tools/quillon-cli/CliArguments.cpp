#include "CliArguments.h"

#include <algorithm>
#include <cstdlib>

namespace cli {

bool CliArguments::Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
                         std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (std::find(known.begin(), known.end(), arg) == known.end()) {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + arg + " needs a value";
            return false;
        }
        values[arg] = args[++i];
    }
    return true;
}

std::string CliArguments::Get(const std::string& option, const std::string& fallback) const {
    auto it = values.find(option);
    return it == values.end() ? fallback : it->second;
}

bool CliArguments::GetInt(const std::string& option, int fallback, int& value, std::string& error) const {
    auto it = values.find(option);
    if (it == values.end()) {
        value = fallback;
        return true;
    }
    char* end = nullptr;
    long number = std::strtol(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end != '\0') {
        error = "option " + option + " needs a whole number, not " + it->second;
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

} // namespace cli
