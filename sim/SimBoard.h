#pragma once

#include "sim/ParamMemory.h"
#include "sim/SimBoardConfig.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace sim {

class ReplySink;

// The board's side of the wire protocol: 2-byte frames that set the address and count registers or
// run a function, data blocks, acknowledgements, and reads of exactly the requested bytes. It holds
// the parameter memory (board record, bus configuration, baud code and every setup block the host
// writes) and a separate target memory. Every function is acknowledged at once; the behaviour of a
// function (capture, search, exerciser, ...) plugs in through a handler.
class SimBoard {
public:
    static constexpr std::uint32_t kBoardRecordAddress = 0;
    static constexpr std::uint32_t kBaudCodeAddress = 15;
    static constexpr std::uint32_t kBusConfigAddress = 18;

    // Runs after the function's frame is acknowledged.
    using FunctionHandler = std::function<void(SimBoard& board, std::uint8_t function)>;
    // Fills `count` 18-byte sample records for a sample read (functions 3, 5, 35, 36).
    using SampleReader = std::function<void(std::uint8_t function, std::uint32_t distance,
                                            std::uint32_t count, std::uint8_t* records)>;
    // Runs before a block read of parameter memory, so that status addresses can be brought up to date.
    using ReadHook = std::function<void(SimBoard& board, std::uint32_t address, std::uint32_t count)>;
    // Runs after the host wrote a block of parameter memory.
    using WriteHook = std::function<void(SimBoard& board, std::uint32_t address, std::uint32_t count)>;

    explicit SimBoard(const SimBoardConfig& config = {});

    // Takes bytes from the host and answers into `out`. Called on the board's own thread.
    void Receive(const std::uint8_t* data, std::size_t count, ReplySink& out);

    // The rate the board answers at over a serial line.
    std::uint32_t Rate() const;
    const SimBoardConfig& Config() const { return config; }

    // Both memories; hold Lock() while using them from another thread than the board's.
    ParamMemory& Memory() { return memory; }
    ParamMemory& TargetMemory() { return target; }
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(lock); }

    void SetFunctionHandler(std::uint8_t function, FunctionHandler handler);
    void SetSampleReader(SampleReader reader);
    void SetReadHook(ReadHook hook);
    void SetWriteHook(WriteHook hook);

    // Fault injection for tests.
    void DropNextReplyByte();
    void SendWrongAcknowledgement();
    void StaySilentFor(int commands);

    // What the host sent and what the board did, for tests.
    std::vector<std::uint8_t> ReceivedBytes() const;
    void ClearReceivedBytes();
    std::vector<std::uint8_t> Functions() const;
    std::vector<std::vector<std::uint8_t>> FirmwareRecords() const;
    int CommandStarts() const;

private:
    void TakeByte(std::uint8_t byte, ReplySink& out);
    void Frame(std::uint8_t opcode, std::uint8_t operand, ReplySink& out);
    void Function(std::uint8_t function, ReplySink& out);
    void FinishBlock(ReplySink& out);
    void Ack(ReplySink& out);
    void Send(ReplySink& out, const std::vector<std::uint8_t>& data);

    mutable std::recursive_mutex lock;
    SimBoardConfig config;
    ParamMemory memory;
    ParamMemory target;
    std::uint32_t rate;

    std::uint32_t address = 0;
    std::uint32_t count = 0;
    int opcode = -1;                // first byte of a frame, waiting for its operand
    std::uint8_t blockFunction = 0; // the function whose data block is being collected
    std::vector<std::uint8_t> block;
    std::size_t blockRemaining = 0;

    std::map<std::uint8_t, FunctionHandler> handlers;
    SampleReader sampleReader;
    ReadHook readHook;
    WriteHook writeHook;

    bool dropNext = false;
    bool wrongAck = false;
    int silentCommands = 0;
    bool silent = false;

    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> functions;
    std::vector<std::vector<std::uint8_t>> firmware;
    int commandStarts = 0;
};

} // namespace sim
