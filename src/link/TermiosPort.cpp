#include "link/TermiosPort.h"

// The kernel's termios2 interface carries arbitrary rates (BOTHER); it cannot be mixed with glibc's
// <termios.h> in one file, so this file uses the kernel's definitions only.
#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace analyzer {

namespace {

// The line error bits a timed-out command reports, as the program has always named them.
constexpr std::uint32_t kRxOverflow = 0x0001;
constexpr std::uint32_t kOverrun = 0x0002;
constexpr std::uint32_t kParity = 0x0004;
constexpr std::uint32_t kFrame = 0x0008;
constexpr std::uint32_t kBreak = 0x0010;

std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool GetAttributes(int fd, termios2& tio, int& error) {
    if (ioctl(fd, TCGETS2, &tio) == 0)
        return true;
    error = errno;
    return false;
}

bool SetAttributes(int fd, const termios2& tio, int& error) {
    if (ioctl(fd, TCSETS2, &tio) == 0)
        return true;
    error = errno;
    return false;
}

void SetSpeed(termios2& tio, std::uint32_t rate) {
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = rate;
    tio.c_ospeed = rate;
}

// Waits for `events` on fd for at most `us` microseconds; >0 ready, 0 timed out, <0 failed with `error`.
int WaitFor(int fd, short events, std::int64_t us, short& revents, int& error) {
    pollfd p{fd, events, 0};
    if (us < 0)
        us = 0;
    const timespec limit{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    for (;;) {
        int n = ppoll(&p, 1, &limit, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        revents = p.revents;
        return n;
    }
}

} // namespace

TermiosPort::TermiosPort(int fd, std::string name) : fd(fd), name(std::move(name)) {}

TermiosPort::~TermiosPort() {
    Close();
}

std::uint32_t TermiosPort::DriverMaxRate(const std::string& path) {
    if (path.rfind("/dev/ttyACM", 0) == 0)
        return kAnyRate; // the rate is only a request to the adapter, which takes any
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    serial_struct serial{};
    std::uint32_t rate = 0;
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0)
        rate = serial.baud_base > 0 ? static_cast<std::uint32_t>(serial.baud_base) : 0;
    else if (errno == ENOTTY || errno == EINVAL)
        rate = kAnyRate; // a line without a UART behind it, such as a pseudo-terminal
    ::close(fd);
    return rate;
}

std::unique_ptr<TermiosPort> TermiosPort::Open(const std::string& path, int& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // TIOCEXCL keeps other programs from opening the line, but not those with administrator rights;
    // the advisory lock stops every program that follows the same convention, root included.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return nullptr;
    }
    ioctl(fd, TIOCEXCL);
    std::unique_ptr<TermiosPort> port(new TermiosPort(fd, path));
    port->ClearErrors(); // the counters start from here
    // A newly opened port starts with empty buffers, whatever an earlier holder left in them.
    ioctl(fd, TCFLSH, TCIOFLUSH);
    return port;
}

bool TermiosPort::ReadState(int& error) {
    termios2 tio{};
    return GetAttributes(fd, tio, error);
}

bool TermiosPort::ApplySettings(std::uint32_t newRate, int& error) {
    termios2 tio{};
    if (!GetAttributes(fd, tio, error))
        return false;
    // Raw bytes both ways: no line editing, no character translation, no signals.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL);
    // No software flow control in either direction, no parity checking.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // 8 data bits, no parity, one stop bit, no hardware handshake. CLOCAL lets the line work whatever
    // the carrier line says; the modem control lines themselves are not touched.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    SetSpeed(tio, newRate);
    if (!SetAttributes(fd, tio, error))
        return false;
    rate = newRate;
    return true;
}

bool TermiosPort::ApplyTimeouts(int& error) {
    // Reads wait in poll() for at most kReadTimeoutMs; the line itself never blocks.
    termios2 tio{};
    if (!GetAttributes(fd, tio, error))
        return false;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return SetAttributes(fd, tio, error);
}

bool TermiosPort::SetRate(std::uint32_t newRate, int& error) {
    termios2 tio{};
    if (!GetAttributes(fd, tio, error))
        return false;
    SetSpeed(tio, newRate);
    if (!SetAttributes(fd, tio, error))
        return false;
    // Some drivers round or refuse a rate silently; a rate the line did not take is an error.
    termios2 check{};
    if (GetAttributes(fd, check, error) && check.c_ospeed != 0 && check.c_ospeed != newRate &&
        (check.c_ospeed < newRate * 97 / 100 || check.c_ospeed > newRate * 103 / 100)) {
        error = EINVAL;
        return false;
    }
    rate = newRate;
    return true;
}

std::uint32_t TermiosPort::CurrentRate() const {
    termios2 tio{};
    int error = 0;
    return GetAttributes(fd, tio, error) ? tio.c_ospeed : 0;
}

int TermiosPort::Read(std::uint8_t* buffer, std::size_t max, int& error) {
    if (fd < 0) {
        error = EBADF;
        return -1;
    }
    if (max == 0)
        return 0;
    const std::int64_t deadline = NowUs() + kReadTimeoutMs * 1000;
    // A short read (the probe's) goes on while the next byte follows within about two character times
    // (10 bit times each), so that a reply of several bytes is seen whole. A long read (the reader's)
    // returns with what has arrived, so the engine looks at each reply as soon as it is there.
    const std::int64_t gapUs = max <= kWholeReplyMax ? 200 + 20'000'000 / (rate ? rate : 9600) : 0;
    std::size_t got = 0;
    while (got < max) {
        const std::int64_t wait = got == 0 ? deadline - NowUs() : gapUs;
        short revents = 0;
        int ready = WaitFor(fd, POLLIN, wait, revents, error);
        if (ready < 0)
            return got > 0 ? static_cast<int>(got) : -1;
        if (ready == 0)
            break;
        ssize_t n = ::read(fd, buffer + got, max - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file or a failed read: the device went away (a pseudo-terminal whose other side
        // closed reports EIO).
        error = n == 0 ? EIO : errno;
        return got > 0 ? static_cast<int>(got) : -1;
    }
    return static_cast<int>(got);
}

bool TermiosPort::Write(const std::uint8_t* data, std::size_t count, int& error) {
    if (fd < 0) {
        error = EBADF;
        return false;
    }
    std::size_t done = 0;
    std::int64_t lastProgress = NowUs();
    while (done < count) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = NowUs();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error = errno;
            return false;
        }
        const std::int64_t left = lastProgress + kWriteStallMs * 1000 - NowUs();
        if (left <= 0) {
            error = ETIMEDOUT;
            return false;
        }
        short revents = 0;
        if (WaitFor(fd, POLLOUT, left, revents, error) < 0)
            return false;
        if (revents & (POLLERR | POLLNVAL)) {
            error = EIO;
            return false;
        }
    }
    return true;
}

std::uint32_t TermiosPort::ClearErrors() {
    serial_icounter_struct now{};
    if (fd < 0 || ioctl(fd, TIOCGICOUNT, &now) != 0)
        return 0;
    std::uint32_t bits = 0;
    if (countersKnown) {
        if (now.buf_overrun != counters.bufOverrun)
            bits |= kRxOverflow;
        if (now.overrun != counters.overrun)
            bits |= kOverrun;
        if (now.parity != counters.parity)
            bits |= kParity;
        if (now.frame != counters.frame)
            bits |= kFrame;
        if (now.brk != counters.brk)
            bits |= kBreak;
    }
    counters = {now.frame, now.overrun, now.parity, now.brk, now.buf_overrun};
    countersKnown = true;
    return bits;
}

void TermiosPort::Close() {
    if (fd < 0)
        return;
    // The exclusive flag belongs to the line, not to this descriptor: clear it, or a line that some
    // other holder keeps open (a pseudo-terminal's server) could not be opened again.
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    fd = -1;
}

} // namespace analyzer
