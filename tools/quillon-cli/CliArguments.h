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
    // False with `error` set when the value is not a whole number.
    bool GetInt(const std::string& option, int fallback, int& value, std::string& error) const;
    const std::vector<std::string>& Positional() const { return positional; }

private:
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
};

} // namespace cli
