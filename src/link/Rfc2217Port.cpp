#include "link/Rfc2217Port.h"

#include <libtelnet.h>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>

namespace analyzer {

namespace {

// The telnet option that carries serial port control.
constexpr unsigned char kComPortOption = 44;

// Control requests; the server answers each with its code plus 100.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kSetControl = 5;
constexpr std::uint8_t kNotifyLineState = 6;
constexpr std::uint8_t kSetLineStateMask = 10;
constexpr std::uint8_t kPurgeData = 12;
constexpr std::uint8_t kAnswerOffset = 100;

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kOneStopBit = 1;
constexpr std::uint8_t kNoFlowControl = 1;
constexpr std::uint8_t kPurgeBoth = 3;

// Line state bits the server reports, and the line error bits a timed-out command shows for them (the
// same as a local line's).
constexpr std::uint8_t kStateOverrun = 0x02;
constexpr std::uint8_t kStateParity = 0x04;
constexpr std::uint8_t kStateFraming = 0x08;
constexpr std::uint8_t kStateBreak = 0x10;
constexpr std::uint32_t kOverrun = 0x0002;
constexpr std::uint32_t kParity = 0x0004;
constexpr std::uint32_t kFrame = 0x0008;
constexpr std::uint32_t kBreak = 0x0010;

// The options this side takes up, both ways: binary data, no go-ahead, and (ours only) port control.
bool Wanted(unsigned char option) {
    return option == TELNET_TELOPT_BINARY || option == TELNET_TELOPT_SGA || option == kComPortOption;
}

std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int WaitFor(int fd, short events, std::int64_t us, int& error) {
    pollfd p{fd, events, 0};
    const timespec limit{static_cast<time_t>(std::max<std::int64_t>(us, 0) / 1000000),
                         static_cast<long>(std::max<std::int64_t>(us, 0) % 1000000) * 1000};
    for (;;) {
        const int n = ppoll(&p, 1, &limit, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        return n;
    }
}

std::vector<std::uint8_t> BigEndian(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t FromBigEndian(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value = value << 8 | bytes[i];
    return value;
}

void SetSocketOptions(int fd) {
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A host that vanishes without a reset is noticed by the system instead of leaving reads waiting.
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    const int idle = 5, interval = 1, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    const unsigned unacknowledged = Rfc2217Port::kUnacknowledgedMs;
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged, sizeof unacknowledged);
}

// A connected socket to one of the host's addresses, or -1 with the error of the last one tried.
int ConnectSocket(const addrinfo* list, int& error) {
    const std::int64_t deadline = NowUs() + Rfc2217Port::kConnectTimeoutMs * 1000LL;
    error = EHOSTUNREACH;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            return fd;
        if (errno == EINPROGRESS) {
            const int ready = WaitFor(fd, POLLOUT, deadline - NowUs(), error);
            int soError = 0;
            socklen_t length = sizeof soError;
            if (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0)
                return fd;
            error = ready == 0 ? ETIMEDOUT : soError != 0 ? soError : error;
        } else {
            error = errno;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

Rfc2217Port::Rfc2217Port(int socket, std::string name) : fd(socket), name(std::move(name)) {
    // The parser passes every negotiation on unanswered, so that a refusal of port control is seen.
    telnet = telnet_init(nullptr, &Rfc2217Port::OnEvent, TELNET_FLAG_PROXY, this);
}

Rfc2217Port::~Rfc2217Port() {
    Close();
    if (telnet)
        telnet_free(telnet);
}

std::unique_ptr<Rfc2217Port> Rfc2217Port::Connect(const std::string& name, const std::string& host,
                                                  std::uint16_t port, int& error, std::string& reason) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &list); status != 0) {
        error = status == EAI_SYSTEM ? errno : EHOSTUNREACH;
        reason = "the host " + host + " could not be found (" + gai_strerror(status) + ")";
        return nullptr;
    }
    const int fd = ConnectSocket(list, error);
    freeaddrinfo(list);
    if (fd < 0) {
        reason = "the port server could not be reached (" + std::string(std::strerror(error)) + ")";
        return nullptr;
    }
    return Attach(fd, name, error, reason);
}

std::unique_ptr<Rfc2217Port> Rfc2217Port::Attach(int socket, const std::string& name, int& error,
                                                 std::string& reason) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    SetSocketOptions(socket);
    std::unique_ptr<Rfc2217Port> port(new Rfc2217Port(socket, name));
    if (!port->telnet) {
        error = ENOMEM;
        reason = "the connection could not be set up";
        return nullptr;
    }
    if (!port->Negotiate(error, reason))
        return nullptr;
    return port;
}

void Rfc2217Port::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<Rfc2217Port*>(self)->Handle(*event);
}

// Called by the parser with `lock` held.
void Rfc2217Port::Handle(const telnet_event_t& event) {
    switch (event.type) {
    case TELNET_EV_DATA:
        received.insert(received.end(), event.data.buffer, event.data.buffer + event.data.size);
        break;
    case TELNET_EV_SEND:
        outgoing.insert(outgoing.end(), event.data.buffer, event.data.buffer + event.data.size);
        break;
    case TELNET_EV_DO:
    case TELNET_EV_DONT:
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
        Negotiated(event.type, event.neg.telopt);
        break;
    case TELNET_EV_SUBNEGOTIATION: {
        if (event.sub.telopt != kComPortOption || event.sub.size < 1)
            break;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(event.sub.buffer);
        if (bytes[0] < kAnswerOffset)
            break;
        const std::uint8_t request = static_cast<std::uint8_t>(bytes[0] - kAnswerOffset);
        std::vector<std::uint8_t> value(bytes + 1, bytes + event.sub.size);
        if (request == kNotifyLineState && !value.empty())
            lineState |= value[0];
        answers[request] = std::move(value);
        break;
    }
    case TELNET_EV_ERROR:
        // The stream cannot be parsed any more: the line is as good as gone.
        failed = true;
        failure = EPROTO;
        break;
    default:
        break;
    }
}

// Answers only what changes an option's state, so that two sides never answer each other forever.
void Rfc2217Port::Negotiated(int verb, unsigned char option) {
    switch (verb) {
    case TELNET_EV_DO:
        if (!Wanted(option))
            telnet_negotiate(telnet, TELNET_WONT, option);
        else if (!willOption.test(option))
            telnet_negotiate(telnet, TELNET_WILL, option);
        if (Wanted(option))
            willOption.set(option);
        if (option == kComPortOption)
            comPort = Option::Agreed;
        break;
    case TELNET_EV_DONT:
        if (willOption.test(option))
            telnet_negotiate(telnet, TELNET_WONT, option);
        willOption.reset(option);
        if (option == kComPortOption)
            comPort = Option::Refused;
        break;
    case TELNET_EV_WILL:
        // The server's own port control and echo are not wanted: echo would send our bytes back.
        if (!Wanted(option) || option == kComPortOption)
            telnet_negotiate(telnet, TELNET_DONT, option);
        else if (!doOption.test(option))
            telnet_negotiate(telnet, TELNET_DO, option);
        if (Wanted(option) && option != kComPortOption)
            doOption.set(option);
        break;
    case TELNET_EV_WONT:
        if (doOption.test(option))
            telnet_negotiate(telnet, TELNET_DONT, option);
        doOption.reset(option);
        break;
    default:
        break;
    }
}

bool Rfc2217Port::Negotiate(int& error, std::string& reason) {
    const std::int64_t sent = NowUs();
    {
        std::lock_guard guard(lock);
        telnet_negotiate(telnet, TELNET_WILL, kComPortOption);
        telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
        telnet_negotiate(telnet, TELNET_DO, TELNET_TELOPT_BINARY);
        telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_SGA);
        telnet_negotiate(telnet, TELNET_DO, TELNET_TELOPT_SGA);
        for (int option : {int{kComPortOption}, TELNET_TELOPT_BINARY, TELNET_TELOPT_SGA})
            willOption.set(option);
        doOption.set(TELNET_TELOPT_BINARY);
        doOption.set(TELNET_TELOPT_SGA);
        if (!Flush(error)) {
            reason = "the port server closed the connection";
            return false;
        }
    }
    if (!WaitUntil([this] { return comPort != Option::Asked; }, sent + kAnswerTimeoutMs * 1000LL, error)) {
        reason = error == ETIMEDOUT ? "the port server did not answer the telnet negotiation"
                                    : "the port server closed the connection";
        return false;
    }
    NoteRoundTrip(sent);
    if (comPort == Option::Refused) {
        error = EPROTONOSUPPORT;
        reason = "the port server does not offer serial port control (RFC 2217)";
        return false;
    }
    // Asking for the far line's rate (rate 0 asks without changing it) shows whether the server could
    // open its serial device: a server that cannot closes the connection instead of answering.
    std::vector<std::uint8_t> answer;
    if (!Request(kSetBaudRate, BigEndian(0), answer, error)) {
        reason = error == ETIMEDOUT ? "the port server did not answer a request for its line's rate"
                                    : "the port server closed the connection (is its serial device there?)";
        return false;
    }
    std::lock_guard guard(lock);
    serverRate = FromBigEndian(answer);
    return true;
}

void Rfc2217Port::NoteRoundTrip(std::int64_t sentUs) {
    const int ms = static_cast<int>((NowUs() - sentUs + 999) / 1000);
    roundTripMs = std::clamp(std::max(roundTripMs.load(), ms), 0, kAnswerTimeoutMs);
}

bool Rfc2217Port::Flush(int& error) {
    std::size_t done = 0;
    std::int64_t lastProgress = NowUs();
    while (done < outgoing.size()) {
        const ssize_t n = ::send(fd, outgoing.data() + done, outgoing.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = NowUs();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            failed = true;
            failure = error = errno;
            break;
        }
        const std::int64_t left = lastProgress + kWriteStallMs * 1000LL - NowUs();
        if (left <= 0 || WaitFor(fd, POLLOUT, left, error) < 0) {
            // Part of a telnet sequence may have gone out: the stream cannot be trusted any more.
            failed = true;
            failure = error = left <= 0 ? ETIMEDOUT : error;
            break;
        }
    }
    const bool complete = done == outgoing.size();
    outgoing.clear();
    return complete;
}

int Rfc2217Port::Pump(std::int64_t waitUs, int& error) {
    if (WaitFor(fd, POLLIN, waitUs, error) < 0)
        return -1;
    std::lock_guard guard(lock);
    if (failed) {
        error = failure;
        return -1;
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
        // Acknowledge at once: a server that holds the rest of a reply until its first part is
        // acknowledged (Nagle's rule) would otherwise wait for the system's delayed acknowledgement,
        // tens of milliseconds on every reply longer than one piece. The system clears the flag after
        // each use, so it is set again on every read.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        telnet_recv(telnet, buffer, static_cast<std::size_t>(n));
        // Answers the parser made on its own (to the server's option requests) go out at once.
        if (!outgoing.empty())
            Flush(error);
        return static_cast<int>(n);
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    // The server closed the connection, or it was reset.
    failed = true;
    failure = error = n == 0 ? ECONNRESET : errno;
    return -1;
}

template <class Ready> bool Rfc2217Port::WaitUntil(Ready ready, std::int64_t deadlineUs, int& error) {
    for (;;) {
        {
            std::lock_guard guard(lock);
            if (ready())
                return true;
            if (failed) {
                error = failure;
                return false;
            }
        }
        const std::int64_t left = deadlineUs - NowUs();
        if (left <= 0) {
            error = ETIMEDOUT;
            return false;
        }
        // Short slices, so that a byte another thread took from the socket is seen soon.
        if (Pump(std::min<std::int64_t>(left, 10000), error) < 0)
            return false;
    }
}

bool Rfc2217Port::Send(std::uint8_t command, const std::vector<std::uint8_t>& value, int& error) {
    std::vector<char> body;
    body.push_back(static_cast<char>(command));
    body.insert(body.end(), value.begin(), value.end());
    std::lock_guard guard(lock);
    if (failed) {
        error = failure;
        return false;
    }
    telnet_subnegotiation(telnet, kComPortOption, body.data(), body.size());
    return Flush(error);
}

bool Rfc2217Port::Request(std::uint8_t command, const std::vector<std::uint8_t>& value,
                          std::vector<std::uint8_t>& answer, int& error) {
    {
        std::lock_guard guard(lock);
        answers.erase(command);
    }
    const std::int64_t sent = NowUs();
    if (!Send(command, value, error))
        return false;
    const std::int64_t deadline = sent + (kAnswerTimeoutMs + roundTripMs) * 1000LL;
    if (!WaitUntil([&] { return answers.count(command) != 0; }, deadline, error))
        return false;
    // Every answer crossed the network: the slowest is the round trip that reads allow for.
    NoteRoundTrip(sent);
    std::lock_guard guard(lock);
    answer = answers[command];
    return true;
}

bool Rfc2217Port::SetByteSetting(std::uint8_t command, std::uint8_t value, int& error) {
    std::vector<std::uint8_t> answer;
    if (!Request(command, {value}, answer, error))
        return false;
    if (answer.size() != 1 || answer[0] != value) {
        error = EINVAL; // the far port does not take this framing
        return false;
    }
    return true;
}

bool Rfc2217Port::ReadState(int& error) {
    std::lock_guard guard(lock);
    if (failed || fd < 0) {
        error = fd < 0 ? EBADF : failure;
        return false;
    }
    return true;
}

bool Rfc2217Port::ApplySettings(std::uint32_t newRate, int& error) {
    if (!SetByteSetting(kSetDataSize, 8, error) || !SetByteSetting(kSetParity, kParityNone, error) ||
        !SetByteSetting(kSetStopSize, kOneStopBit, error) ||
        !SetByteSetting(kSetControl, kNoFlowControl, error))
        return false;
    // What an earlier holder of the far port left in its buffers is not the board's answer to us.
    // Servers that do not know the request ignore it, so its answer is not waited for.
    Send(kPurgeData, {kPurgeBoth}, error);
    Send(kSetLineStateMask, {kStateOverrun | kStateParity | kStateFraming | kStateBreak}, error);
    return SetRate(newRate, error);
}

bool Rfc2217Port::ApplyTimeouts(int& error) {
    return ReadState(error);
}

bool Rfc2217Port::SetRate(std::uint32_t newRate, int& error) {
    std::vector<std::uint8_t> answer;
    if (!Request(kSetBaudRate, BigEndian(newRate), answer, error))
        return false;
    const std::uint32_t reported = FromBigEndian(answer);
    {
        std::lock_guard guard(lock);
        serverRate = reported;
    }
    // The server answers with the rate the far port runs at; one it did not take is an error, as a
    // local driver's refusal is.
    if (answer.size() != 4 || reported < newRate * 97ULL / 100 || reported > newRate * 103ULL / 100) {
        error = EINVAL;
        return false;
    }
    rate = newRate;
    return true;
}

std::uint32_t Rfc2217Port::ServerRate() const {
    std::lock_guard guard(lock);
    return serverRate;
}

int Rfc2217Port::Read(std::uint8_t* buffer, std::size_t max, int& error) {
    if (fd < 0) {
        error = EBADF;
        return -1;
    }
    if (max == 0)
        return 0;
    const std::int64_t deadline = NowUs() + (kReadTimeoutMs + roundTripMs) * 1000LL;
    // As on a local line, a short read goes on while the next byte follows within about two character
    // times, plus the network's round trip: the server may forward one reply in several pieces.
    const std::uint32_t lineRate = rate.load() ? rate.load() : 9600;
    const std::int64_t gapUs = max <= kWholeReplyMax ? 200 + 20'000'000 / lineRate + roundTripMs * 1000LL : 0;
    std::size_t got = 0;
    for (;;) {
        {
            std::lock_guard guard(lock);
            while (got < max && !received.empty()) {
                buffer[got++] = received.front();
                received.pop_front();
            }
            if (got == max)
                return static_cast<int>(got);
        }
        const std::int64_t wait = got == 0 ? deadline - NowUs() : gapUs;
        if (wait <= 0)
            return static_cast<int>(got);
        const int n = Pump(wait, error);
        if (n < 0)
            return got > 0 ? static_cast<int>(got) : -1;
        if (n == 0 && got > 0 && gapUs == 0)
            return static_cast<int>(got);
        if (n == 0 && got > 0) {
            // Nothing more within the gap: the reply is complete, unless the parser still holds data.
            std::lock_guard guard(lock);
            if (received.empty())
                return static_cast<int>(got);
        }
    }
}

bool Rfc2217Port::Write(const std::uint8_t* data, std::size_t count, int& error) {
    std::lock_guard guard(lock);
    if (fd < 0 || failed) {
        error = fd < 0 ? EBADF : failure;
        return false;
    }
    telnet_send(telnet, reinterpret_cast<const char*>(data), count);
    return Flush(error);
}

std::uint32_t Rfc2217Port::ClearErrors() {
    std::lock_guard guard(lock);
    std::uint32_t bits = 0;
    if (lineState & kStateOverrun)
        bits |= kOverrun;
    if (lineState & kStateParity)
        bits |= kParity;
    if (lineState & kStateFraming)
        bits |= kFrame;
    if (lineState & kStateBreak)
        bits |= kBreak;
    lineState = 0;
    return bits;
}

void Rfc2217Port::Close() {
    std::lock_guard guard(lock);
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    fd = -1;
    failed = true;
    failure = EBADF;
}

} // namespace analyzer
