#pragma once

#include <string>
#include <utility>
#include <vector>

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The board's identity and bus configuration as caption and value pairs, in the order the
// command line and the Board Info dialog show them.
std::vector<std::pair<std::string, std::string>> BoardInfoLines(const analyzer::AnalyzerLink& link);

} // namespace app
