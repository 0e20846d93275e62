// The network serial line against a scripted port server in the same process: the telnet negotiation,
// the control requests and the checks of their answers, the escape byte in both directions, line
// errors the server reports, and a connection that goes away.

#include "link/PortName.h"
#include "link/Rfc2217Port.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using analyzer::Rfc2217Port;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr std::uint8_t NOP = 241;
constexpr std::uint8_t kComPort = 44, kBinary = 0, kSga = 3;

// A port server written from the protocol's rules, independent of the parser under test: it undoes the
// escapes itself, agrees to what it is told to, and answers control requests through `answer`.
class ScriptedServer {
public:
    // What the server answers to a control request (its value), or nothing to stay silent.
    using Answer = std::function<std::optional<Bytes>(std::uint8_t request, const Bytes& value)>;

    ScriptedServer() {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            throw std::runtime_error("socketpair");
        client = pair[0];
        server = pair[1];
        answer = [](std::uint8_t, const Bytes& value) { return value; };
    }
    ~ScriptedServer() { Stop(); }

    void Start() {
        thread = std::thread([this] { Run(); });
    }
    void Stop() {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (server >= 0)
            ::close(server);
        server = -1;
    }
    // The server's side goes away, as a port server that was killed.
    void Drop() {
        std::lock_guard guard(lock);
        ::shutdown(server, SHUT_RDWR);
    }
    void SendRaw(const Bytes& bytes) {
        std::lock_guard guard(lock);
        ASSERT_EQ(::send(server, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Takes the client's socket: the port owns it from now on.
    int ClientSocket() { return std::exchange(client, -1); }

    Bytes Data() {
        std::lock_guard guard(lock);
        return data;
    }
    Bytes Raw() {
        std::lock_guard guard(lock);
        return raw;
    }
    std::vector<std::pair<std::uint8_t, Bytes>> Requests() {
        std::lock_guard guard(lock);
        return requests;
    }
    std::vector<Bytes> Negotiations() {
        std::lock_guard guard(lock);
        return negotiations;
    }

    bool refuseComPort = false;
    bool hangUpOnRequest = false;
    bool echo = false;
    // How long each answer takes to come back: a server a few switches away.
    int latencyMs = 0;
    Answer answer;

private:
    void Run() {
        while (!stopping) {
            pollfd p{server, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0)
                continue;
            std::uint8_t buffer[1024];
            const ssize_t n = ::recv(server, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) {
                if (n == 0)
                    return;
                continue;
            }
            // What the client sent in one go is answered one round trip later.
            if (latencyMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs));
            std::lock_guard guard(lock);
            for (ssize_t i = 0; i < n; ++i)
                Take(buffer[i]);
        }
    }

    void Reply(const Bytes& bytes) { ::send(server, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void Take(std::uint8_t b) {
        raw.push_back(b);
        switch (state) {
        case State::Data:
            if (b == IAC)
                state = State::Iac;
            else
                Deliver(b);
            return;
        case State::Iac:
            if (b == IAC) {
                Deliver(IAC);
                state = State::Data;
            } else if (b == SB) {
                sub.clear();
                state = State::Sub;
            } else if (b >= WILL) {
                command = b;
                state = State::Option;
            } else {
                state = State::Data;
            }
            return;
        case State::Option:
            Negotiated(command, b);
            state = State::Data;
            return;
        case State::Sub:
            if (b == IAC)
                state = State::SubIac;
            else
                sub.push_back(b);
            return;
        case State::SubIac:
            if (b == IAC) {
                sub.push_back(IAC);
                state = State::Sub;
            } else {
                state = State::Data;
                if (b == SE)
                    Request();
            }
            return;
        }
    }

    void Deliver(std::uint8_t b) {
        data.push_back(b);
        if (echo)
            Reply(b == IAC ? Bytes{IAC, IAC} : Bytes{b});
    }

    void Negotiated(std::uint8_t verb, std::uint8_t option) {
        negotiations.push_back({verb, option});
        if (option == kComPort && verb == WILL)
            Reply({IAC, refuseComPort ? DONT : DO, kComPort});
        else if ((option == kBinary || option == kSga) && verb == WILL)
            Reply({IAC, DO, option});
        else if ((option == kBinary || option == kSga) && verb == DO)
            Reply({IAC, WILL, option});
    }

    void Request() {
        if (sub.size() < 2 || sub[0] != kComPort)
            return;
        if (hangUpOnRequest) {
            ::shutdown(server, SHUT_RDWR);
            return;
        }
        const std::uint8_t request = sub[1];
        const Bytes value(sub.begin() + 2, sub.end());
        requests.push_back({request, value});
        const std::optional<Bytes> reply = answer(request, value);
        if (!reply)
            return;
        Bytes out = {IAC, SB, kComPort, static_cast<std::uint8_t>(request + 100)};
        for (std::uint8_t b : *reply) {
            out.push_back(b);
            if (b == IAC)
                out.push_back(IAC);
        }
        out.insert(out.end(), {IAC, SE});
        Reply(out);
    }

    enum class State { Data, Iac, Option, Sub, SubIac } state = State::Data;
    std::uint8_t command = 0;
    Bytes sub;
    int client = -1;
    int server = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    Bytes data, raw;
    std::vector<std::pair<std::uint8_t, Bytes>> requests;
    std::vector<Bytes> negotiations;
};

std::unique_ptr<Rfc2217Port> Connect(ScriptedServer& server, int& error, std::string& reason) {
    server.Start();
    return Rfc2217Port::Attach(server.ClientSocket(), "rfc2217://rack:7001", error, reason);
}

// Reads until `count` bytes have come or a read returns nothing.
Bytes ReadSome(Rfc2217Port& port, std::size_t count) {
    Bytes got;
    std::uint8_t buffer[256];
    int error = 0;
    while (got.size() < count) {
        const int n = port.Read(buffer, sizeof buffer, error);
        if (n <= 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

TEST(Rfc2217Port, NegotiatesAndSendsTheLineSettingsWithEachAnswerChecked) {
    ScriptedServer server;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    const std::vector<Bytes> expected = {
        {WILL, kComPort}, {WILL, kBinary}, {DO, kBinary}, {WILL, kSga}, {DO, kSga}};
    for (const Bytes& negotiation : expected)
        EXPECT_NE(std::find(server.Negotiations().begin(), server.Negotiations().end(), negotiation),
                  server.Negotiations().end())
            << int(negotiation[0]) << " " << int(negotiation[1]);

    ASSERT_TRUE(port->ApplySettings(19200, error)) << error;
    std::vector<std::pair<std::uint8_t, Bytes>> settings;
    for (const auto& request : server.Requests())
        if (request.first != 10 && request.first != 12) // the mask and the purge are not line settings
            settings.push_back(request);
    // The rate asked for at connect (0: no change), then the settings.
    const std::vector<std::pair<std::uint8_t, Bytes>> wanted = {
        {1, {0, 0, 0, 0}}, {2, {8}}, {3, {1}}, {4, {1}}, {5, {1}}, {1, {0x00, 0x00, 0x4B, 0x00}}};
    EXPECT_EQ(settings, wanted);
    EXPECT_EQ(port->ServerRate(), 19200u);
    EXPECT_GE(port->RoundTripMs(), 0);
    EXPECT_LE(port->RoundTripMs(), Rfc2217Port::kAnswerTimeoutMs);
}

TEST(Rfc2217Port, WhatTheServerRefusesFailsAsADriverRefusal) {
    struct Case {
        const char* what;
        ScriptedServer::Answer answer;
    };
    const Case cases[] = {
        {"a rate kept at 9600",
         [](std::uint8_t request, const Bytes& value) -> std::optional<Bytes> {
             return request == 1 ? Bytes{0, 0, 0x25, 0x80} : value;
         }},
        {"seven data bits",
         [](std::uint8_t request, const Bytes& value) -> std::optional<Bytes> {
             return request == 2 ? Bytes{7} : value;
         }},
        {"a garbled rate answer",
         [](std::uint8_t request, const Bytes& value) -> std::optional<Bytes> {
             return request == 1 ? Bytes{0x4B} : value;
         }},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.answer = c.answer;
        int error = 0;
        std::string reason;
        auto port = Connect(server, error, reason);
        ASSERT_TRUE(port) << reason;
        EXPECT_FALSE(port->ApplySettings(19200, error)) << c.what;
        EXPECT_EQ(error, EINVAL) << c.what;
    }
}

TEST(Rfc2217Port, AServerThatCannotServeTheLineIsNoLine) {
    struct Case {
        bool refuseComPort;
        bool hangUpOnRequest;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, "the port server does not offer serial port control (RFC 2217)"},
        // As ser2net does when its serial device cannot be opened.
        {false, true, "the port server closed the connection (is its serial device there?)"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.refuseComPort = c.refuseComPort;
        server.hangUpOnRequest = c.hangUpOnRequest;
        int error = 0;
        std::string reason;
        EXPECT_FALSE(Connect(server, error, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(Rfc2217Port, TheEscapeByteCrossesUnchangedBothWays) {
    ScriptedServer server;
    server.echo = true;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    // A sample record of 18 bytes 0xFF, and a rate whose value holds the escape byte.
    Bytes record(18, 0xFF);
    record[5] = 0x00;
    ASSERT_TRUE(port->Write(record.data(), record.size(), error));
    EXPECT_EQ(ReadSome(*port, record.size()), record);
    EXPECT_EQ(server.Data(), record);
    ASSERT_TRUE(port->SetRate(0x0001FFFF, error)) << error;
    EXPECT_EQ(server.Requests().back(), (std::pair<std::uint8_t, Bytes>{1, {0x00, 0x01, 0xFF, 0xFF}}));

    // Telnet commands between data bytes are no data.
    server.echo = false;
    server.SendRaw({IAC, IAC, IAC, NOP, 0x2A, IAC, SB, kComPort, 107, 0x30, IAC, SE, IAC, IAC});
    EXPECT_EQ(ReadSome(*port, 3), (Bytes{0xFF, 0x2A, 0xFF}));
}

TEST(Rfc2217Port, ReadsWaitTheRoundTripMeasuredAtConnect) {
    ScriptedServer server;
    server.latencyMs = 150; // longer than a local line's read waits for a reply
    server.echo = true;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    EXPECT_GE(port->RoundTripMs(), 150);
    // One read, as the rate probe makes it, sees the reply that comes a round trip later.
    const std::uint8_t frame = 0x0A;
    ASSERT_TRUE(port->Write(&frame, 1, error));
    std::uint8_t reply[10];
    EXPECT_EQ(port->Read(reply, sizeof reply, error), 1);
    EXPECT_EQ(reply[0], 0x0A);
}

TEST(Rfc2217Port, LineErrorsTheServerReportsAreClearedOnRead) {
    ScriptedServer server;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    // Framing and overrun, then a byte of data so that the read sees the report has been parsed.
    server.SendRaw({IAC, SB, kComPort, 106, 0x0A, IAC, SE, 0x2A});
    EXPECT_EQ(ReadSome(*port, 1), Bytes{0x2A});
    EXPECT_EQ(port->ClearErrors(), 0x0008u | 0x0002u);
    EXPECT_EQ(port->ClearErrors(), 0u);
}

TEST(Rfc2217Port, AConnectionThatGoesAwayFailsReadsAndWrites) {
    ScriptedServer server;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    server.SendRaw({0x2A});
    server.Drop();
    std::uint8_t buffer[16];
    // What arrived before the end is still delivered; then the line is gone.
    EXPECT_EQ(port->Read(buffer, sizeof buffer, error), 1);
    EXPECT_EQ(port->Read(buffer, sizeof buffer, error), -1);
    const std::uint8_t byte = 0x0A;
    EXPECT_FALSE(port->Write(&byte, 1, error));
    EXPECT_FALSE(port->SetRate(57600, error));
}

TEST(Rfc2217Port, ARateChangeWhileTheReaderRunsFindsItsAnswer) {
    ScriptedServer server;
    server.echo = true;
    int error = 0;
    std::string reason;
    auto port = Connect(server, error, reason);
    ASSERT_TRUE(port) << reason;
    std::atomic<bool> stop{false};
    std::mutex seenLock;
    Bytes seen;
    std::thread reader([&] {
        std::uint8_t buffer[4096];
        int readError = 0;
        while (!stop) {
            const int n = port->Read(buffer, sizeof buffer, readError);
            if (n < 0)
                break;
            std::lock_guard guard(seenLock);
            seen.insert(seen.end(), buffer, buffer + n);
        }
    });
    Bytes sent;
    for (int i = 0; i < 20; ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(0xF0 + i % 16);
        ASSERT_TRUE(port->Write(&byte, 1, error));
        sent.push_back(byte);
        EXPECT_TRUE(port->SetRate(i % 2 ? 57600 : 19200, error)) << error;
    }
    EXPECT_TRUE(testsupport::Eventually([&] {
        std::lock_guard guard(seenLock);
        return seen.size() >= sent.size();
    }));
    stop = true;
    reader.join();
    EXPECT_EQ(seen, sent);
}

TEST(NetworkPortName, HostAndPortAreParsed) {
    struct Case {
        const char* name;
        bool valid;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"rfc2217://127.0.0.1:7001", true, "127.0.0.1", 7001},
        {"telnet://rack-3.lab:2000", true, "rack-3.lab", 2000},
        {"rfc2217://[::1]:65535", true, "::1", 65535},
        {"rfc2217://::1:7001", false, "", 0},
        {"rfc2217://host:0", false, "", 0},
        {"rfc2217://host:65536", false, "", 0},
        {"rfc2217://host:", false, "", 0},
        {"rfc2217://:7001", false, "", 0},
        {"rfc2217://host:70x1", false, "", 0},
        {"rfc2217://ho st:7001", false, "", 0},
        {"rfc2217://host;rm:7001", false, "", 0},
        {"http://host:80", false, "", 0},
        {"RFC2217://host:80", false, "", 0},
    };
    for (const Case& c : cases) {
        analyzer::NetworkPortAddress address;
        EXPECT_EQ(analyzer::ParseNetworkPort(c.name, address), c.valid) << c.name;
        EXPECT_EQ(analyzer::ClassifyPort(c.name) == analyzer::PortKind::Serial, c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(address.host, c.host) << c.name;
            EXPECT_EQ(address.port, c.port) << c.name;
        }
    }
}

} // namespace
