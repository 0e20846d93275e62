/*
 * Splits the command line into option values and positional words, then converts and checks the
 * values as they are asked for. Parse has to run first, since the getters read only what it
 * stored. A failed check returns false with a full sentence part in error, and leaves the printing
 * to the caller.
 */
#include "CliArguments.h"

#include "link/BoardModel.h"
#include "link/CommandSet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cli {

bool CliArguments::Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
                         std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // This matches only at the start of the word, so a single dash, as in "-5", makes a
        // positional argument.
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
        // The next word is taken whatever it looks like, which lets "--timeout -1" through. A
        // repeated option keeps its last value.
        values[arg] = args[++i];
    }
    return true;
}

std::string CliArguments::Get(const std::string& option, const std::string& fallback) const {
    auto it = values.find(option);
    return it == values.end() ? fallback : it->second;
}

bool CliArguments::GetInt(const std::string& option, int fallback, long long low, long long high, int& value,
                          std::string& error) const {
    auto it = values.find(option);
    if (it == values.end()) {
        // The fallback is not checked against low and high.
        value = fallback;
        return true;
    }
    const std::string& text = it->second;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, as strtoll gives 0 for it with end at the terminator. "12k"
    // fails because end stops at the k. Overflow shows only in errno, hence the reset beforehand.
    if (text.empty() || *end != '\0' || errno == ERANGE || number < low || number > high) {
        error = "option " + option + " needs a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not " + text;
        return false;
    }
    // The cast loses nothing as long as the caller's low and high fit in an int.
    value = static_cast<int>(number);
    return true;
}

bool CliArguments::GetIntOf(const std::string& option, int fallback, const std::vector<int>& allowed,
                            int& value, std::string& error) const {
    // The full int range leaves only the number's form to GetInt, and its error text is replaced
    // by the list below. The fallback must be in the list too, and value may already be changed
    // when this returns false.
    if (!GetInt(option, fallback, INT_MIN, INT_MAX, value, error) ||
        std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        std::string list;
        for (int a : allowed)
            list += (list.empty() ? "" : ", ") + std::to_string(a);
        error = "option " + option + " must be one of " + list + ", not " + Get(option);
        return false;
    }
    return true;
}

bool GetModel(const CliArguments& options, int& modelId, std::string& error) {
    std::string upper = options.Get("--model", "Osprey");
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    modelId = analyzer::ModelIdFromName(upper);
    if (modelId >= analyzer::kOsprey && modelId <= analyzer::kLastModel)
        return true;
    std::string list;
    for (int id = analyzer::kOsprey; id <= analyzer::kLastModel; ++id)
        list += (list.empty() ? "" : ", ") + analyzer::ModelName(id);
    error = "unknown model " + options.Get("--model") + "; the models are " + list;
    return false;
}

bool GetRate(const CliArguments& options, const std::string& option, int fallback, int& rate,
             std::string& error) {
    std::vector<int> rates;
    for (std::uint32_t r : analyzer::CommandSet::Rates())
        rates.push_back(static_cast<int>(r));
    return options.GetIntOf(option, fallback, rates, rate, error);
}

} // namespace cli
