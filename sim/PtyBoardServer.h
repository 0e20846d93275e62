#pragma once

#include "link/WireCodes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class SimBoard;

// Serves a simulated board on the master side of a pseudo-terminal, so that a program reaches it
// through the slave as through a real serial port. The board hears the host only while the line is
// set to the board's own rate (read from the terminal settings on the master), as a real board that
// kept its rate from an earlier run. With pacing, bytes move no faster than the line's rate allows,
// ten bit times a byte, in both directions. The server keeps a descriptor of the slave open itself, so
// a program that closes and reopens the port does not end the line.
class PtyBoardServer {
public:
    // Changes each batch of the board's answers before it goes on the line (tests' own faults).
    using ReplyFilter = std::function<void(std::vector<std::uint8_t>& reply)>;
    // What becomes of the line at a chosen byte of the host's.
    enum class LineFault {
        None,
        Silent, // the board hears nothing more and answers nothing, as a board that stopped
        HangUp, // the board side closes, as a pulled cable: the program's reads and writes fail
    };

    explicit PtyBoardServer(std::shared_ptr<SimBoard> board, bool pace = false);
    ~PtyBoardServer();
    PtyBoardServer(const PtyBoardServer&) = delete;
    PtyBoardServer& operator=(const PtyBoardServer&) = delete;

    // Opens the pair and starts serving; false with a text when the system gives no pseudo-terminal.
    bool Start(std::string& error);
    // Stops serving and closes both sides.
    void Stop();
    // The board side goes away, as an unplugged cable: the program's reads and writes then fail.
    void CloseBoardSide();

    // The slave's path, such as /dev/pts/3: what the program opens.
    const std::string& SlavePath() const { return slavePath; }
    // The line's rate as the program last set it; 0 when it cannot be read.
    std::uint32_t LineRate() const;
    SimBoard& Board() { return *board; }

    void SetReplyFilter(ReplyFilter filter);
    // From the host's byte number `atByte` on (counting from 0 every byte the program wrote, the probe's
    // included), the line has `fault`. Set before Start.
    void SetLineFault(LineFault fault, std::uint64_t atByte);
    // Told each board function the host runs, with the number of host bytes taken when it ran; for
    // finding where a stage of a conversation lies on the line. Set before Start.
    using FunctionLog = std::function<void(std::uint64_t hostBytes, analyzer::BoardFunction function)>;
    void SetFunctionLog(FunctionLog log) { functionLog = std::move(log); }
    // Bytes taken from the line and put on it, for measurements.
    std::uint64_t BytesFromHost() const { return fromHost.load(); }
    std::uint64_t BytesToHost() const { return toHost.load(); }
    // The reads that took the host's bytes: one per exchange when the host waits for every answer.
    std::uint64_t BatchesFromHost() const { return batches.load(); }

private:
    void Run();
    // The first `count` bytes of a batch from the host, as the board hears them.
    bool Hear(std::uint8_t* bytes, std::size_t count);
    void HangUp();
    // Puts the board's answer on the line; with pacing it starts once the host's bytes, all in at
    // `heardNs`, have been heard.
    void Deliver(std::vector<std::uint8_t>& reply, std::int64_t heardNs);
    bool WriteAll(const std::uint8_t* data, std::size_t count);
    // Waits until the monotonic time `dueNs`; false when stopping.
    bool SleepUntil(std::int64_t dueNs);

    std::shared_ptr<SimBoard> board;
    bool pace;
    int master = -1;
    int ownSlave = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::string slavePath;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex filterLock;
    ReplyFilter filter;
    FunctionLog functionLog;
    std::size_t functionsSeen = 0;
    LineFault fault = LineFault::None;
    std::uint64_t faultAt = 0;
    bool faulted = false;
    std::atomic<std::uint64_t> fromHost{0};
    std::atomic<std::uint64_t> toHost{0};
    std::atomic<std::uint64_t> batches{0};
    // With pacing: when each direction of the wire is free again.
    std::int64_t inFreeNs = 0;
    std::int64_t outFreeNs = 0;
};

} // namespace sim
