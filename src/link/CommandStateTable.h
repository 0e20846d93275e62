#pragma once

#include <cstdint>
#include <vector>

namespace analyzer {

// One transition of a command's protocol: (command, state) is followed by `next`. State 0 leads to
// the first state, state 39 ends the command.
struct StateRow {
    std::uint32_t command;
    std::uint32_t state;
    std::uint32_t next;
};

// The protocol states of all 52 commands, one row per step, ending with an all-zero row.
class CommandStateTable {
public:
    static const CommandStateTable& Instance();

    const std::vector<StateRow>& Rows() const { return rows; }
    // The state that follows `state` of `command`, or 0 when the table has no such row.
    std::uint32_t Next(std::uint32_t command, std::uint32_t state) const;
    // The states of a command in order, without the final 39.
    std::vector<std::uint32_t> Sequence(std::uint32_t command) const;

private:
    CommandStateTable();
    std::vector<StateRow> rows;
};

} // namespace analyzer
