#pragma once

#include "link/LinkCommandId.h"
#include "link/ProtocolState.h"

#include <vector>

namespace analyzer {

// One transition of a command's protocol: (command, state) is followed by `next`. The Start state
// leads to the first state; Finished ends the command.
struct StateRow {
    LinkCommandId command;
    ProtocolState state;
    ProtocolState next;
};

// The protocol states of all 52 commands, one row per step, ending with an all-zero row.
class CommandStateTable {
public:
    static const CommandStateTable& Instance();

    const std::vector<StateRow>& Rows() const { return rows; }
    // The state that follows `state` of `command`, or Start when the table has no such row.
    ProtocolState Next(LinkCommandId command, ProtocolState state) const;
    // The states of a command in order, without the final Finished.
    std::vector<ProtocolState> Sequence(LinkCommandId command) const;

private:
    CommandStateTable();
    std::vector<StateRow> rows;
};

} // namespace analyzer
