#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

inline constexpr std::uint32_t kFinishedState = 39;
inline constexpr int kCommandCount = 52;

struct LinkCommand;
// Completion function: receives the finished command and owns it from then on.
using Completion = std::function<void(std::unique_ptr<LinkCommand>)>;

// One request to the analyzer. A module creates it with AnalyzerLink::CreateCommand, fills the
// parameters and submits it; the link hands it back through the completion function.
//
// Parameter roles: param[0] address or value, param[1] length or count, param[2] a small value,
// param[3] level or event count; `data` is the data pointer (the caller's destination buffer of a read,
// or the source of a write).
struct LinkCommand {
    std::uint32_t command = 0;
    std::uint32_t state = 0;
    int retries = 0;
    int expected = 0;
    int received = 0;
    int status = kPending;
    std::uint32_t commErrors = 0;
    int readIndex = 0;
    int writeIndex = 0;
    std::uint8_t firstByte = 0;
    std::uint8_t lastByte = 0;
    void* owner = nullptr;
    Completion callback;
    std::array<std::uint32_t, 4> param{};
    void* data = nullptr;

    // Copies taken at submission and restored before each retry.
    std::array<std::uint32_t, 4> savedParam{};
    void* savedData = nullptr;
    // The data block built by the set-up; it belongs to the command.
    std::vector<std::uint8_t> block;
    bool blockBuilt = false;
    // Set when a transfer failed so that the command is not retried.
    bool failed = false;
};

} // namespace analyzer
