#include "config/ComplianceResult.h"

#include "platform/Format.h"

namespace config {

std::string ComplianceResult::StatusText() const {
    switch (status) {
    case Passed:
        return "Passed";
    case Failed:
        return "Failed";
    case Skipped:
        return "Skipped";
    default:
        return "Unknown";
    }
}

std::string ComplianceResult::ResultText() const {
    switch (status) {
    case Passed:
        return "Passed ";
    case Failed:
        return platform::Format("Failed(%d) ", failureCode);
    case Skipped:
        return "Skipped ";
    default:
        return {};
    }
}

} // namespace config
