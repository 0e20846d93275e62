#include "sim/PtyBoardServer.h"

#include "sim/ReplySink.h"
#include "sim/SimBoard.h"

// termios2 carries the line's exact rate; it cannot be mixed with glibc's <termios.h> in one file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

// Ten bit times: start bit, eight data bits, stop bit.
std::int64_t ByteTimeNs(std::uint32_t rate) {
    return rate ? 10 * kNsPerSecond / rate : 0;
}

// The board's answers to one batch of host bytes, with '*' for every acknowledgement.
class SerialReplies : public ReplySink {
public:
    void Acknowledge(std::uint8_t byte) override { bytes.push_back(byte); }
    void Data(const std::uint8_t* data, std::size_t count) override {
        bytes.insert(bytes.end(), data, data + count);
    }
    std::vector<std::uint8_t> bytes;
};

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PtyBoardServer::PtyBoardServer(std::shared_ptr<SimBoard> board, bool pace)
    : board(std::move(board)), pace(pace) {}

PtyBoardServer::~PtyBoardServer() {
    Stop();
}

bool PtyBoardServer::Start(std::string& error) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        error = std::string("no pseudo-terminal: ") + std::strerror(errno);
        Stop();
        return false;
    }
    slavePath = name;
    // The server's own hold on the slave: without it, the program closing the port would hang up the line.
    ownSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    int pipeEnds[2];
    if (ownSlave < 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    // Raw until the program sets the line up, so nothing is echoed or translated before it does.
    termios2 tio{};
    if (ioctl(ownSlave, TCGETS2, &tio) == 0) {
        tio.c_iflag = 0;
        tio.c_oflag = 0;
        tio.c_lflag = 0;
        tio.c_cflag = (tio.c_cflag & (CBAUD | (CBAUD << IBSHIFT))) | CS8 | CREAD | CLOCAL;
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ioctl(ownSlave, TCSETS2, &tio);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    stopping = false;
    thread = std::thread([this] { Run(); });
    return true;
}

void PtyBoardServer::Stop() {
    stopping = true;
    if (wakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &byte, 1);
    }
    if (thread.joinable())
        thread.join();
    CloseFd(master);
    CloseFd(ownSlave);
    CloseFd(wakeRead);
    CloseFd(wakeWrite);
}

void PtyBoardServer::CloseBoardSide() {
    Stop();
}

std::uint32_t PtyBoardServer::LineRate() const {
    termios2 tio{};
    // On the master the terminal settings are those of the slave: what the program set.
    if (master < 0 || ioctl(master, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}

void PtyBoardServer::SetReplyFilter(ReplyFilter replyFilter) {
    std::lock_guard guard(filterLock);
    filter = std::move(replyFilter);
}

void PtyBoardServer::SetLineFault(LineFault lineFault, std::uint64_t atByte) {
    fault = lineFault;
    faultAt = atByte;
}

// Closes both of the server's ends; the slave the program holds then reports EIO.
void PtyBoardServer::HangUp() {
    CloseFd(master);
    CloseFd(ownSlave);
}

bool PtyBoardServer::SleepUntil(std::int64_t dueNs) {
    while (!stopping) {
        const std::int64_t left = dueNs - NowNs();
        if (left <= 0)
            return true;
        pollfd wake{wakeRead, POLLIN, 0};
        const timespec limit{static_cast<time_t>(left / kNsPerSecond),
                             static_cast<long>(left % kNsPerSecond)};
        if (ppoll(&wake, 1, &limit, nullptr) > 0)
            return false;
    }
    return false;
}

void PtyBoardServer::Run() {
    // The line's pacing sleeps to byte times (174 us at 57600 bit/s); the default timer slack of 50 us
    // would add to every one of them, so the thread asks for the timer's own precision.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::uint8_t buffer[4096];
    while (!stopping) {
        pollfd fds[2] = {{master, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (stopping || fds[1].revents)
            return;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // EIO while no slave is open at all; the server's own descriptor normally prevents it.
            SleepUntil(NowNs() + 10'000'000);
            continue;
        }
        std::size_t heard = static_cast<std::size_t>(n);
        const std::uint64_t before = fromHost.fetch_add(static_cast<std::uint64_t>(n));
        ++batches;
        // Past the fault's byte a silent board hears nothing more: every later batch is cut to nothing.
        if (fault != LineFault::None && before + heard > faultAt) {
            heard = faultAt > before ? static_cast<std::size_t>(faultAt - before) : 0;
            faulted = true;
        }
        if (heard > 0 && !Hear(buffer, heard))
            return;
        if (faulted && fault == LineFault::HangUp) {
            HangUp();
            return;
        }
    }
}

bool PtyBoardServer::Hear(std::uint8_t* bytes, std::size_t n) {
    const std::uint32_t rate = LineRate();
    std::int64_t arrival = 0;
    if (pace && rate) {
        // The bytes are in once their last stop bit has passed. The board takes no time of its own, so
        // it works on them at once; its answer is held back to that moment instead (Deliver), and a
        // wake-up of this thread in between adds nothing to the exchange.
        arrival = std::max(NowNs(), inFreeNs) + static_cast<std::int64_t>(n) * ByteTimeNs(rate);
        inFreeNs = arrival;
    }
    // Bytes sent at another rate than the board's are noise to it.
    if (rate != board->Rate())
        return true;
    SerialReplies replies;
    board->Receive(bytes, n, replies);
    if (functionLog) {
        const std::vector<analyzer::BoardFunction> functions = board->Functions();
        for (; functionsSeen < functions.size(); ++functionsSeen)
            functionLog(fromHost.load(), functions[functionsSeen]);
    }
    Deliver(replies.bytes, arrival);
    return true;
}

void PtyBoardServer::Deliver(std::vector<std::uint8_t>& reply, std::int64_t heardNs) {
    if (reply.empty())
        return;
    {
        std::lock_guard guard(filterLock);
        if (filter)
            filter(reply);
    }
    if (reply.empty())
        return;
    const std::uint32_t rate = LineRate();
    if (!pace || rate == 0) {
        WriteAll(reply.data(), reply.size());
        return;
    }
    const std::int64_t byteNs = ByteTimeNs(rate);
    // The board answers as soon as the host's last byte is in: the answer's first start bit follows
    // that byte's stop bit, not the moment this thread woke up after it.
    const std::int64_t start = std::max(heardNs, outFreeNs);
    outFreeNs = start + static_cast<std::int64_t>(reply.size()) * byteNs;
    std::size_t sent = 0;
    while (sent < reply.size()) {
        // Byte i is on the host's side once its stop bit is through: at start + (i + 1) byte times.
        const std::int64_t due = std::min<std::int64_t>((NowNs() - start) / byteNs, reply.size());
        if (due > static_cast<std::int64_t>(sent)) {
            if (!WriteAll(reply.data() + sent, static_cast<std::size_t>(due) - sent))
                return;
            sent = static_cast<std::size_t>(due);
            continue;
        }
        if (!SleepUntil(start + static_cast<std::int64_t>(sent + 1) * byteNs))
            return;
    }
}

// Writes to the master; what the slave cannot take within a short while is lost, as on a line that
// nobody listens to.
bool PtyBoardServer::WriteAll(const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    const std::int64_t giveUp = NowNs() + 200'000'000;
    while (done < count && !stopping) {
        const ssize_t n = ::write(master, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            toHost += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (NowNs() > giveUp)
            return false;
        pollfd fds[2] = {{master, POLLOUT, 0}, {wakeRead, POLLIN, 0}};
        poll(fds, 2, 10);
        if (fds[1].revents)
            return false;
    }
    return done == count;
}

} // namespace sim
