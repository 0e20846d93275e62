#include "checks/CheckCommands.h"

#include "link/AnalyzerLink.h"

namespace checks {

bool CheckCommands::Run(analyzer::LinkCommandId command, std::uint32_t value) {
    auto c = link.CreateCommand(command);
    c->param[0] = value;
    return link.RunAndWait(std::move(c)) == analyzer::kSuccess;
}

bool CheckCommands::Write(analyzer::LinkCommandId command, std::vector<std::uint8_t> bytes) {
    auto c = link.CreateCommand(command);
    c->bytes = std::move(bytes);
    return link.RunAndWait(std::move(c)) == analyzer::kSuccess;
}

bool CheckCommands::Read(std::uint32_t address, std::span<std::uint8_t> into) {
    auto c = link.CreateCommand(analyzer::LinkCommandId::ReadBlock);
    c->param[0] = address;
    c->param[1] = static_cast<std::uint32_t>(into.size());
    c->destination = into;
    return link.RunAndWait(std::move(c)) == analyzer::kSuccess;
}

} // namespace checks
