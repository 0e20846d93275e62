#pragma once

#include <map>
#include <string>
#include <vector>

namespace cli {

// The command line of quillon-cli: a command word followed by --option value pairs.
class CliArguments {
public:
    // False with `error` set when an option has no value or is not one of `known`.
    bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
               std::string& error);

    bool Has(const std::string& option) const { return values.count(option) != 0; }
    std::string Get(const std::string& option, const std::string& fallback = "") const;
    // False with `error` set when the value is not a whole number from `low` to `high`.
    bool GetInt(const std::string& option, int fallback, long long low, long long high, int& value,
                std::string& error) const;
    // False with `error` set, listing them, when the value is not one of `allowed`.
    bool GetIntOf(const std::string& option, int fallback, const std::vector<int>& allowed, int& value,
                  std::string& error) const;
    const std::vector<std::string>& Positional() const { return positional; }

private:
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
};

// --model: a board model's name, in any case; false with `error` listing the known names otherwise.
bool GetModel(const CliArguments& options, int& modelId, std::string& error);
// --baud or another rate option: one of the rates the board can run at.
bool GetRate(const CliArguments& options, const std::string& option, int fallback, int& rate,
             std::string& error);

} // namespace cli
