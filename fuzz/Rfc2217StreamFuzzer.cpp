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
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384)
        return 0; // the socket's buffer must hold the whole input, as nothing reads the server's side
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    const std::uint8_t agree[] = {255, 253, 44};
    send(pair[1], agree, sizeof agree, MSG_NOSIGNAL);
    if (size > 0)
        send(pair[1], data, size, MSG_NOSIGNAL);
    shutdown(pair[1], SHUT_WR);

    int error = 0;
    std::string reason;
    auto port = analyzer::Rfc2217Port::Attach(pair[0], "fuzz", error, reason);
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
    close(pair[1]);
    return 0;
}
