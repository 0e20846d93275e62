#pragma once

#include "link/LinkCommandId.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {
class AnalyzerLink;
}

namespace checks {

// The few link commands the checks send, each waited for: true when it ended with status 1.
class CheckCommands {
public:
    explicit CheckCommands(analyzer::AnalyzerLink& link) : link(link) {}

    bool Run(analyzer::LinkCommandId command, std::uint32_t value = 0);
    bool Write(analyzer::LinkCommandId command, std::vector<std::uint8_t> bytes);
    // Reads `into.size()` bytes of the analyzer's parameter memory from `address`.
    bool Read(std::uint32_t address, std::span<std::uint8_t> into);

    analyzer::AnalyzerLink& Link() { return link; }

private:
    analyzer::AnalyzerLink& link;
};

} // namespace checks
