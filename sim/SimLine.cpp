#include "sim/SimLine.h"

#include "sim/ReplySink.h"
#include "sim/SimBoard.h"

#include <chrono>

namespace sim {

namespace {

// Collects one batch of the board's answers; they are handed to the host in one piece.
class BatchSink : public ReplySink {
public:
    explicit BatchSink(bool acknowledge) : acknowledge(acknowledge) {}
    void Acknowledge(std::uint8_t byte) override {
        if (acknowledge)
            bytes.push_back(byte);
    }
    void Data(const std::uint8_t* data, std::size_t count) override {
        bytes.insert(bytes.end(), data, data + count);
    }
    std::vector<std::uint8_t> bytes;

private:
    bool acknowledge;
};

} // namespace

SimLine::SimLine(std::shared_ptr<SimBoard> board, Kind kind) : board(std::move(board)), kind(kind) {
    thread = std::thread([this] { Run(); });
}

SimLine::~SimLine() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    toBoard.notify_all();
    toHost.notify_all();
    thread.join();
}

void SimLine::HostWrite(const std::uint8_t* data, std::size_t count, std::uint32_t lineRate) {
    // Bytes sent at another rate than the board's arrive as noise the board does not take.
    std::unique_lock guard(lock);
    freshWrite = true;
    if (kind == Kind::Serial && lineRate != board->Rate())
        return;
    if (closed)
        return;
    input.insert(input.end(), data, data + count);
    bytesWritten += count;
    const std::uint64_t mine = bytesWritten;
    toBoard.notify_one();
    if (kind == Kind::Usb)
        toHost.wait(guard, [&] { return bytesConsumed >= mine || closed || stopping; });
}

int SimLine::HostRead(std::uint8_t* buffer, std::size_t max, std::size_t wanted, int timeoutMs) {
    std::unique_lock guard(lock);
    const std::size_t need = wanted == 0 ? 1 : wanted;
    toHost.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return output.size() >= need || (closed && input.empty()) ||
               (freshWrite && bytesConsumed == bytesWritten) || wakeHost;
    });
    freshWrite = false;
    wakeHost = false;
    if (output.empty() && closed)
        return -1;
    std::size_t n = std::min(max, output.size());
    for (std::size_t i = 0; i < n; ++i) {
        buffer[i] = output.front();
        output.pop_front();
    }
    return static_cast<int>(n);
}

void SimLine::CloseBoardSide() {
    {
        std::lock_guard guard(lock);
        closed = true;
        output.clear();
    }
    toHost.notify_all();
    toBoard.notify_all();
}

void SimLine::DiscardReplies() {
    std::lock_guard guard(lock);
    output.clear();
}

bool SimLine::BoardTookAll() {
    std::lock_guard guard(lock);
    return bytesConsumed == bytesWritten;
}

void SimLine::WakeHostRead() {
    {
        std::lock_guard guard(lock);
        wakeHost = true;
    }
    toHost.notify_all();
}

void SimLine::Run() {
    std::unique_lock guard(lock);
    while (true) {
        toBoard.wait(guard, [this] { return stopping || !input.empty(); });
        if (stopping)
            return;
        std::vector<std::uint8_t> bytes;
        bytes.swap(input);
        guard.unlock();
        BatchSink sink(kind == Kind::Serial);
        board->Receive(bytes.data(), bytes.size(), sink);
        guard.lock();
        bytesConsumed += bytes.size();
        if (!closed)
            output.insert(output.end(), sink.bytes.begin(), sink.bytes.end());
        toHost.notify_all();
    }
}

} // namespace sim
