#pragma once

#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace testsupport {

// ser2net, as Debian ships it, started on the loopback with a configuration of the test's own that
// serves one serial device with RFC 2217 on a free TCP port. Stopped (killed) at the end.
class Ser2netServer {
public:
    Ser2netServer() = default;
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    // The installed program, or empty when there is none (scripts/install-deps.sh installs it).
    static std::string Program();

    // Serves `device` (8N1 at `rate` until the client sets its own) and waits until the server takes
    // connections; false with a text saying why. `charDelay` keeps ser2net's default of holding what the
    // line sends for about two character times before passing it on; without it, as the example
    // configuration of packaging/ says, every reply goes on at once.
    bool Start(const std::string& device, std::uint32_t rate, std::string& error, bool charDelay = false);
    // Ends the server at once, as a host that goes away: its connections reset.
    void Kill();
    bool Running() const { return pid > 0; }

    std::uint16_t TcpPort() const { return port; }
    // "rfc2217://127.0.0.1:PORT".
    std::string PortName() const;
    // What the server wrote, for a failing test's message.
    std::string Log() const;

private:
    TempFolder folder{"quillon-ser2net"};
    pid_t pid = -1;
    std::uint16_t port = 0;
};

} // namespace testsupport
