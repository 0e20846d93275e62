#pragma once

#include "link/BoardCapabilities.h"
#include "link/BusConfig.h"
#include "sim/ParamMemory.h"
#include "sim/SimBoardConfig.h"
#include "sim/SimBus.h"
#include "sim/SimClock.h"
#include "sim/SimFunction.h"
#include "sim/SimTraffic.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class Clock;
}

namespace sim {

class ReplySink;

// The board's model and the bus configuration register it holds now, decoded as the host decodes them.
struct SimBusSetting {
    int modelId = 0;
    analyzer::BusConfig bus;
    analyzer::BoardCapabilities caps;

    TrafficOptions Traffic() const;
};

// The board's side of the wire protocol: 2-byte frames that set the address and count registers or
// run a function, data blocks, acknowledgements, and reads of exactly the requested bytes. It holds
// the parameter memory (board record, bus configuration, baud code and every setup block the host
// writes), a separate target memory, the bus it sits on and its own clock. Every function frame is
// acknowledged at once. The protocol's own codes (memory reads and writes, target memory, baud rate,
// firmware records) are the board's; every other code is answered by the function added for it
// (capture, search, exerciser, ...), which is told too before the host reads and after it writes the
// parameter memory it owns.
class SimBoard {
public:
    static constexpr std::uint32_t kBoardRecordAddress = 0;
    static constexpr std::uint32_t kBaudCodeAddress = 15;
    static constexpr std::uint32_t kBusConfigAddress = 18;

    // `time` runs the board's clock (the system's clock when null; not owned).
    explicit SimBoard(const SimBoardConfig& config = {}, platform::Clock* time = nullptr);
    ~SimBoard();
    SimBoard(const SimBoard&) = delete;
    SimBoard& operator=(const SimBoard&) = delete;

    // Takes bytes from the host and answers into `out`. Called on the board's own thread.
    void Receive(const std::uint8_t* data, std::size_t count, ReplySink& out);

    // The rate the board answers at over a serial line.
    std::uint32_t Rate() const;
    const SimBoardConfig& Config() const { return config; }
    SimBusSetting BusSetting() const;

    // The board's parts; hold Lock() while using them from another thread than the board's. The clock
    // needs no lock.
    ParamMemory& Memory() { return memory; }
    ParamMemory& TargetMemory() { return target; }
    SimBus& Bus() { return bus; }
    SimClock& Clock() { return clock; }
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(lock); }

    // Adds a function built as F(board, args...), which the board owns for its life. Throws
    // std::logic_error when the function claims a code that the board or another function answers.
    template <class F, class... Args> F& Add(Args&&... args) {
        auto guard = Lock();
        auto function = std::make_unique<F>(*this, std::forward<Args>(args)...);
        F& added = *function;
        AddFunction(std::move(function));
        return added;
    }
    // The first function of type F that was added, or null.
    template <class F> F* Find() {
        auto guard = Lock();
        for (const auto& function : functions)
            if (auto* found = dynamic_cast<F*>(function.get()))
                return found;
        return nullptr;
    }

    // Fault injection for tests.
    void DropNextReplyByte();
    void SendWrongAcknowledgement();
    void StaySilentFor(int commands);
    // As StaySilentFor, but counting from the next frame, so that a command of one frame (a go, a stop)
    // can be the first one without an answer.
    void StaySilentFromNextFrame(int commands);

    // What the host sent and what the board did, for tests.
    std::vector<std::uint8_t> ReceivedBytes() const;
    void ClearReceivedBytes();
    std::vector<analyzer::BoardFunction> Functions() const;
    std::vector<std::vector<std::uint8_t>> FirmwareRecords() const;
    int CommandStarts() const;

private:
    struct Owner {
        SimRegion region;
        SimFunction* function;
    };

    void AddFunction(std::unique_ptr<SimFunction> function);
    void TakeByte(std::uint8_t byte, ReplySink& out);
    void Frame(std::uint8_t opcode, std::uint8_t operand, ReplySink& out);
    void Function(analyzer::BoardFunction function, ReplySink& out);
    void FinishBlock(ReplySink& out);
    void TellBeforeRead(std::uint32_t at, std::uint32_t length);
    void TellAfterWrite(std::uint32_t at, std::uint32_t length);
    void Ack(ReplySink& out);
    void Send(ReplySink& out, const std::vector<std::uint8_t>& data);

    mutable std::recursive_mutex lock;
    SimBoardConfig config;
    ParamMemory memory;
    ParamMemory target;
    SimBus bus;
    SimClock clock;
    std::uint32_t rate;

    std::uint32_t address = 0;
    std::uint32_t count = 0;
    int opcode = -1;                         // first byte of a frame, waiting for its operand
    analyzer::BoardFunction blockFunction{}; // the function whose data block is being collected
    std::vector<std::uint8_t> block;
    std::size_t blockRemaining = 0;

    std::vector<std::unique_ptr<SimFunction>> functions;
    std::map<analyzer::BoardFunction, SimFunction*> byCode;
    std::vector<Owner> owners;

    bool dropNext = false;
    bool wrongAck = false;
    int silentCommands = 0;
    bool silent = false;
    bool silenceAtNextFrame = false;

    std::vector<std::uint8_t> received;
    std::vector<analyzer::BoardFunction> functionsRun;
    std::vector<std::vector<std::uint8_t>> firmware;
    int commandStarts = 0;
};

} // namespace sim
