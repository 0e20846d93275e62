#pragma once

#include "link/SerialPort.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct telnet_t;
union telnet_event_t;

namespace analyzer {

// A serial line on another machine, reached over TCP through a port server that speaks telnet with
// the com-port control option (RFC 2217), such as ser2net. The line is used as a local one is: the
// rate and the 8N1 framing without flow control travel to the far port as control requests, and each
// request waits for the server's answer, so that a rate the server refuses fails as a local driver's
// refusal does. Data is binary both ways, with the telnet escape byte doubled on the wire.
//
// The network adds a round trip to every reply. It is measured while the connection is set up, and
// reads wait that much longer than on a local line, so that a board two switches away is not taken for
// a silent one. A connection that resets or whose host goes away fails its reads and writes, as a
// serial device that vanished does.
class Rfc2217Port : public SerialPort {
public:
    // The longest a read waits for its first byte on a local line; the round trip is added to it.
    static constexpr int kReadTimeoutMs = 100;
    // Reads of at most this many bytes wait for a reply to end before they return.
    static constexpr std::size_t kWholeReplyMax = 64;
    static constexpr int kConnectTimeoutMs = 5000;
    // How long the server may take to answer a negotiation or a control request.
    static constexpr int kAnswerTimeoutMs = 3000;
    // A write that makes no progress for this long fails.
    static constexpr int kWriteStallMs = 2000;
    // With data unacknowledged for this long, the system declares the connection dead.
    static constexpr int kUnacknowledgedMs = 8000;

    // Connects to `host`:`port` and negotiates the options. Null with the system error number and a
    // sentence saying why when the host cannot be found or reached, or the server does not control
    // the port.
    static std::unique_ptr<Rfc2217Port> Connect(const std::string& name, const std::string& host,
                                                std::uint16_t port, int& error, std::string& reason);
    // Negotiates on a socket that is already connected, which the port then owns.
    static std::unique_ptr<Rfc2217Port> Attach(int socket, const std::string& name, int& error,
                                               std::string& reason);
    ~Rfc2217Port() override;
    Rfc2217Port(const Rfc2217Port&) = delete;
    Rfc2217Port& operator=(const Rfc2217Port&) = delete;

    const std::string& Name() const override { return name; }
    bool ReadState(int& error) override;
    bool ApplySettings(std::uint32_t rate, int& error) override;
    bool ApplyTimeouts(int& error) override;
    bool SetRate(std::uint32_t rate, int& error) override;
    int Read(std::uint8_t* buffer, std::size_t max, int& error) override;
    bool Write(const std::uint8_t* data, std::size_t count, int& error) override;
    std::uint32_t ClearErrors() override;
    int RoundTripMs() const override { return roundTripMs; }
    void Close() override;

    // The rate the server last reported for the far port; 0 before it has.
    std::uint32_t ServerRate() const;

private:
    Rfc2217Port(int socket, std::string name);

    static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void Handle(const telnet_event_t& event);
    void Negotiated(int verb, unsigned char option);
    bool Negotiate(int& error, std::string& reason);
    // Sends a control request and waits for its answer; false with `error` when none came or the
    // connection failed. `answer` receives the value the server reported.
    bool Request(std::uint8_t command, const std::vector<std::uint8_t>& value,
                 std::vector<std::uint8_t>& answer, int& error);
    // Sends a control request whose answer is not needed.
    bool Send(std::uint8_t command, const std::vector<std::uint8_t>& value, int& error);
    bool SetByteSetting(std::uint8_t command, std::uint8_t value, int& error);
    // Waits until `ready` holds, reading the connection, until `deadlineUs`; false when it did not.
    template <class Ready> bool WaitUntil(Ready ready, std::int64_t deadlineUs, int& error);
    // Takes what the socket has (waiting at most `waitUs` for it) into the telnet parser; -1 when the
    // connection failed, else the number of bytes received.
    int Pump(std::int64_t waitUs, int& error);
    bool Flush(int& error);
    void NoteRoundTrip(std::int64_t sentUs);

    int fd = -1;
    std::string name;
    telnet_t* telnet = nullptr;
    // Guards the parser, the buffers and the answers: the link's reader and a rate change from
    // another thread share the connection.
    mutable std::mutex lock;
    std::deque<std::uint8_t> received;
    std::vector<std::uint8_t> outgoing;
    // The latest answer to each control request, by its request code.
    std::map<std::uint8_t, std::vector<std::uint8_t>> answers;
    enum class Option { Asked, Agreed, Refused } comPort = Option::Asked;
    // The options this side has agreed to use itself (WILL) and asked the server to use (DO).
    std::bitset<256> willOption, doOption;
    bool failed = false;
    int failure = 0;
    std::uint32_t lineState = 0;
    std::uint32_t serverRate = 0;
    // Read by the link's reader while a rate change on another thread sets them.
    std::atomic<std::uint32_t> rate{0};
    std::atomic<int> roundTripMs{0};
};

} // namespace analyzer
