// Feeds arbitrary bytes from a port server to the network serial line: after the server agrees to port
// control, whatever it sends (data, escapes, negotiations, broken subnegotiations) must never crash the
// line or hang it, and a stream without the escape byte must arrive as it was sent.
#include "link/Rfc2217Port.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384)
        return 0; // the socket's buffer must hold the whole input, as nothing reads the server's side
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    const std::uint8_t agree[] = {255, 253, 44};
    send(pair[1], agree, sizeof agree, MSG_NOSIGNAL);
    // The server answers the line's first request (its rate) once it has come, then sends the input.
    std::thread server([&] {
        std::vector<std::uint8_t> heard;
        std::uint8_t buffer[256];
        while (heard.size() < 2 || heard[heard.size() - 2] != 255 || heard.back() != 240) {
            const ssize_t n = recv(pair[1], buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            heard.insert(heard.end(), buffer, buffer + n);
        }
        const std::uint8_t rate[] = {255, 250, 44, 101, 0, 0, 0x4B, 0, 255, 240};
        send(pair[1], rate, sizeof rate, MSG_NOSIGNAL);
        if (size > 0)
            send(pair[1], data, size, MSG_NOSIGNAL);
        shutdown(pair[1], SHUT_WR);
    });
    int error = 0;
    std::string reason;
    auto port = analyzer::Rfc2217Port::Attach(pair[0], "fuzz", error, reason);
    if (!port)
        std::abort(); // the scripted start is a good one
    if (port) {
        std::vector<std::uint8_t> received;
        std::uint8_t buffer[512];
        for (int n; (n = port->Read(buffer, sizeof buffer, error)) >= 0;)
            received.insert(received.end(), buffer, buffer + n);
        port->ClearErrors();
        const std::vector<std::uint8_t> sent(data, data + size);
        bool escapes = false;
        for (std::uint8_t b : sent)
            escapes = escapes || b == 0xFF;
        if (!escapes && received != sent)
            std::abort();
    }
    server.join();
    close(pair[1]);
    return 0;
}
