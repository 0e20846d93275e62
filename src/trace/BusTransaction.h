#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trace {

// How a bus transaction ended.
enum class TransactionEnd : std::uint8_t {
    Normal,      // its last data phase completed
    Retry,       // the target stopped it before any data
    Disconnect,  // the target stopped it after some data
    MasterAbort, // no target claimed it
    TargetAbort, // the target stopped it with an error
    BusError,    // VME BERR, VSB ERR
    NoData,      // the next transaction began without a data phase or an end being seen
    Incomplete,  // the trace ended within it
};

const char* TransactionEndText(TransactionEnd end);

// One data phase: the data lines and the byte enables as sampled (active low on PCI; the data strobes on
// VME), and the sample it was taken from.
struct DataPhase {
    std::uint64_t data = 0;
    std::uint8_t byteEnables = 0;
    std::int32_t sample = 0;

    friend bool operator==(const DataPhase& a, const DataPhase& b) {
        return a.data == b.data && a.byteEnables == b.byteEnables;
    }
};

// One bus transaction of a trace as the bus kind's handshake delimits it: its address phase with the
// command (the name the state listing's COMMAND column shows), address and, on VME, the address modifier;
// on PCI-X the attribute; its data phases and how it ended; the samples it spans and its time.
// On the connector boards (user-defined pins) a transaction is a change of the pins' state: `address`
// holds pin bits 64 and above and the one data phase pin bits 0..63.
struct BusTransaction {
    std::int32_t firstSample = 0; // sample indexes into the trace
    std::int32_t lastSample = 0;
    std::string command;
    std::uint32_t commandCode = 0; // the command's raw bits
    std::uint64_t address = 0;
    std::int32_t addressModifier = -1; // VME only
    std::uint32_t attribute = 0;       // PCI-X only
    std::vector<DataPhase> data;
    TransactionEnd end = TransactionEnd::Incomplete;
    std::uint64_t startTime = 0; // time stamps summed from the trace's first sample (ns, ps in power zoom)
    std::uint64_t duration = 0;  // from the first sample to the last
    std::uint64_t sincePrevious = 0; // from the previous transaction's first sample to this one's

    // Kind, command, address, attribute, data and end: what two runs of the same traffic share. The
    // samples and times are not compared.
    bool SameContent(const BusTransaction& other) const {
        return commandCode == other.commandCode && command == other.command && address == other.address &&
               addressModifier == other.addressModifier && attribute == other.attribute && end == other.end &&
               data == other.data;
    }
    std::uint64_t ContentHash() const;
};

} // namespace trace
