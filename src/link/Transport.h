#pragma once

#include <cstddef>
#include <cstdint>

namespace analyzer {

// How the engine sees the replies of a transport.
enum class TransportKind {
    Stream, // serial: the board's bytes, '*' acknowledgements included, arrive in the receive ring
    Packet, // USB: the board sends no acknowledgements; the engine reads exactly the data bytes
};

// An open connection to the analyzer, as the link's engine uses it.
class Transport {
public:
    virtual ~Transport() = default;
    virtual TransportKind Kind() const = 0;
    // Sends a frame or data block. On failure the transport has shown its message.
    virtual bool WriteBytes(const std::uint8_t* data, std::size_t count) = 0;
    // Stream kind: waits at most 100 ms and takes what has arrived; 0 when nothing did, -1 when the
    // port failed (the reader then ends).
    virtual int ReadAvailable(std::uint8_t*, std::size_t) { return -1; }
    // Packet kind: reads exactly `count` bytes; on failure the transport has shown its message.
    virtual bool ReadBytes(std::uint8_t*, std::size_t) { return false; }
    // Stream kind: reads and clears the line's error state (reported in a timed-out command).
    virtual std::uint32_t ClearErrors() { return 0; }
    // Stream kind: sets the line to a new rate; false with the system error number on failure.
    virtual bool SetRate(std::uint32_t, int& error) {
        error = 0;
        return false;
    }
    // Stream kind: the network's round trip to a line on another machine (0 for a local line), which
    // every reply's time limit allows for.
    virtual int RoundTripMs() const { return 0; }
    virtual void Close() = 0;
};

} // namespace analyzer
