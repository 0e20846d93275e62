#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class SimBoard;

// The wire between the host and a simulated board, with the board running on its own thread. Bytes
// the host writes queue up for the board; its answers queue up for the host. On the serial kind the
// board answers only bytes sent at its own rate and its acknowledgements travel as '*'; on the USB
// kind acknowledgements are not sent.
class SimLine {
public:
    enum class Kind { Serial, Usb };

    SimLine(std::shared_ptr<SimBoard> board, Kind kind);
    ~SimLine();
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;

    // `lineRate` is the rate the host's side is set to (ignored on USB). On USB the call returns once the
    // board has taken the bytes, as a bulk OUT transfer completes when the device has them.
    void HostWrite(const std::uint8_t* data, std::size_t count, std::uint32_t lineRate);
    // Waits up to `timeoutMs` until `wanted` bytes are there (or any, when `wanted` is 0) and takes at most
    // `max`. Returns -1 once the board side is closed and nothing is left.
    int HostRead(std::uint8_t* buffer, std::size_t max, std::size_t wanted, int timeoutMs);
    // Ends the board side: the host's reads then fail.
    void CloseBoardSide();
    // Discards what the board has answered and the host not read.
    void DiscardReplies();
    // Ends a host read that is waiting for bytes, as its time running out would. Tests whose link
    // counts time on a fake clock use it to have the host look again at once.
    void WakeHostRead();
    // The board has taken every byte the host wrote, and its answers wait for the host's reads.
    bool BoardTookAll();

    SimBoard& Board() { return *board; }

private:
    void Run();

    std::shared_ptr<SimBoard> board;
    Kind kind;
    std::mutex lock;
    std::condition_variable toBoard;
    std::condition_variable toHost;
    std::vector<std::uint8_t> input;
    std::deque<std::uint8_t> output;
    bool closed = false;
    std::uint64_t bytesWritten = 0;  // by the host
    std::uint64_t bytesConsumed = 0; // by the board
    // Set by a write, cleared by the read that follows it. The board answers everything as soon as it
    // has taken the bytes, so that read need not wait out its time once the board is done.
    bool freshWrite = false;
    bool wakeHost = false; // set by WakeHostRead, cleared by the read it ends
    bool stopping = false;
    std::thread thread;
};

} // namespace sim
