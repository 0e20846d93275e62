#pragma once

#include "link/LinkCommandId.h"
#include "link/ProtocolState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace analyzer {

// Final status of a link command.
enum LinkStatus : int {
    kPending = 0,
    kSuccess = 1,
    kBadAcknowledge = 2,
    kTimeout = 3,
    kInvalidState = 4,
    kTransferError = 5,
};

struct LinkCommand;
// Completion function: receives the finished command and owns it from then on.
using Completion = std::function<void(std::unique_ptr<LinkCommand>)>;
// Builds the data block of a structured write from the module's own parameters, which the function
// holds with their types; it is given the command for its parameter words.
using BlockBuilder = std::function<std::vector<std::uint8_t>(const LinkCommand&)>;

// One request to the analyzer. A module creates it with AnalyzerLink::CreateCommand, fills the
// parameters and the data the command's shape takes, and submits it; the link hands it back through
// the completion function.
struct LinkCommand {
    LinkCommandId command{};
    ProtocolState state = ProtocolState::Start;
    int retries = 0;
    int expected = 0;
    int received = 0;
    int status = kPending;
    std::uint32_t commErrors = 0;
    int readIndex = 0;
    int writeIndex = 0;
    std::uint8_t firstByte = 0;
    std::uint8_t lastByte = 0;
    Completion callback;

    // param[0] address or value, param[1] length or count, param[2] a small value (the baud code),
    // param[3] level or event count.
    std::array<std::uint32_t, 4> param{};
    // Reads: where the bytes between the board's two acknowledgements go. Nothing is written past its
    // end; it must stay valid until the command completes.
    std::span<std::uint8_t> destination;
    // Writes of plain bytes (a firmware record, the fixed-length copies, target memory): what is sent,
    // cut or zero-padded to the command's length.
    std::vector<std::uint8_t> bytes;
    // Structured writes (trace, search, stimulus and performance blocks, the bus configuration).
    BlockBuilder buildBlock;

    // The parameters as submitted, restored before each retry.
    std::array<std::uint32_t, 4> savedParam{};
    // The data block built by the set-up for the attempt under way; it belongs to the command.
    std::vector<std::uint8_t> block;
    // Set when a transfer failed so that the command is not retried.
    bool failed = false;
};

} // namespace analyzer
