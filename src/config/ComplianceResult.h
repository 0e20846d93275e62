#pragma once

#include "config/ComplianceTestId.h"

#include <string>

namespace config {

// One test's outcome, from a run or from a compliance file.
struct ComplianceResult {
    enum Status : int { Unknown = 0, Passed = 1, Failed = 2, Skipped = 3 };

    ComplianceTestId id;
    std::string description;
    int status = Unknown;
    int failureCode = 0; // 0..15

    // "Passed", "Failed", "Skipped" or "Unknown", as the file stores it.
    std::string StatusText() const;
    // What the results list shows at the right: "Passed ", "Failed(%d) ", "Skipped " or nothing.
    std::string ResultText() const;
    // Shown in red: a failure.
    bool Alarming() const { return status == Failed; }
    // The identifier with a period, as the list's first column shows it: "CS1.".
    std::string Label() const { return id.Text() + "."; }
};

} // namespace config
