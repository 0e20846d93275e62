#include "sim/SimFaultOptions.h"

#include "sim/SimAnomalyDetection.h"
#include "sim/SimBoard.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        parts.push_back(part);
    return parts;
}

bool BitOf(const SignalBitLookup& bitOf, const std::string& name, int& bit, std::string& error) {
    bit = bitOf(name);
    if (bit >= 0 && bit < SimBackplane::kLines)
        return true;
    error = "the board's backplane has no signal \"" + name + "\"";
    return false;
}

// "normal", "high" or "low" as the sensitivity value the host writes (0, 1, 2).
bool Sensitivity(const std::string& text, int& value) {
    static const char* const kNames[] = {"normal", "high", "low"};
    for (int i = 0; i < 3; ++i)
        if (text == kNames[i]) {
            value = i;
            return true;
        }
    return false;
}

bool ParseChecks(const std::string& text, std::vector<int>& checks, std::string& error) {
    for (const std::string& item : Split(text)) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || errno == ERANGE || value < 1 || value > 128) {
            error = "--violations takes check numbers from 1 to 128, not \"" + item + "\"";
            return false;
        }
        checks.push_back(static_cast<int>(value));
    }
    return true;
}

bool ApplyViolations(SimBoard& board, const SimFaultOptions& options, std::string& error) {
    double rate = 1;
    if (!options.rate.empty()) {
        char* end = nullptr;
        rate = std::strtod(options.rate.c_str(), &end);
        if (*end || !(rate > 0 && rate <= 10000)) {
            error = "--violation-rate takes violations a second, more than 0 and at most 10000";
            return false;
        }
    }
    if (options.violations.empty()) {
        if (options.rate.empty())
            return true;
        error = "--violation-rate needs --violations";
        return false;
    }
    std::vector<int> checks;
    if (!ParseChecks(options.violations, checks, error))
        return false;
    auto* detection = board.Find<SimAnomalyDetection>();
    if (!detection) {
        error = "the board has no anomaly detection";
        return false;
    }
    return detection->PlantViolations(checks, rate, error);
}

} // namespace

bool ParseBackplaneShorts(const std::string& text, const SignalBitLookup& bitOf,
                          std::vector<SimBackplane::Short>& shorts, std::string& error) {
    for (const std::string& item : Split(text)) {
        SimBackplane::Short fault;
        std::string pair = item;
        if (const auto at = item.find('@'); at != std::string::npos) {
            pair = item.substr(0, at);
            fault.marginal = true;
            if (!Sensitivity(item.substr(at + 1), fault.threshold)) {
                error = "the threshold of \"" + item + "\" is not normal, high or low";
                return false;
            }
        }
        const auto equals = pair.find('=');
        if (equals == std::string::npos) {
            error = "a short is written A=B, not \"" + item + "\"";
            return false;
        }
        if (!BitOf(bitOf, pair.substr(0, equals), fault.first, error) ||
            !BitOf(bitOf, pair.substr(equals + 1), fault.second, error))
            return false;
        shorts.push_back(fault);
    }
    return true;
}

bool ParseBackplaneOpen(const std::string& text, const SignalBitLookup& bitOf, std::vector<int>& open,
                        std::string& error) {
    for (const std::string& name : Split(text)) {
        int bit = 0;
        if (!BitOf(bitOf, name, bit, error))
            return false;
        open.push_back(bit);
    }
    return true;
}

bool ApplyFaultOptions(SimBoard& board, const SimFaultOptions& options, const SignalBitLookup& bitOf,
                       std::string& error) {
    if (!ApplyViolations(board, options, error))
        return false;
    if (options.shorts.empty() && options.open.empty())
        return true;
    SimBackplane::Wiring wiring;
    if ((!options.shorts.empty() && !ParseBackplaneShorts(options.shorts, bitOf, wiring.shorts, error)) ||
        (!options.open.empty() && !ParseBackplaneOpen(options.open, bitOf, wiring.open, error)))
        return false;
    auto* backplane = board.Find<SimBackplane>();
    if (!backplane) {
        error = "the board has no backplane test";
        return false;
    }
    backplane->SetWiring(wiring);
    return true;
}

} // namespace sim
