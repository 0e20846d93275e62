#include "support/Ser2netServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// A TCP port on the loopback that nothing listens on now.
std::uint16_t FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

bool Accepts(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

Ser2netServer::~Ser2netServer() {
    Kill();
}

std::string Ser2netServer::Program() {
    std::vector<std::string> folders = {"/usr/sbin", "/usr/bin", "/sbin", "/usr/local/sbin"};
    if (const char* path = std::getenv("PATH")) {
        std::stringstream list(path);
        for (std::string folder; std::getline(list, folder, ':');)
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        if (access((folder + "/ser2net").c_str(), X_OK) == 0)
            return folder + "/ser2net";
    return {};
}

bool Ser2netServer::Start(const std::string& device, std::uint32_t rate, std::string& error, bool charDelay) {
    const std::string program = Program();
    if (program.empty()) {
        error = "ser2net is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    port = FreeLoopbackPort();
    const std::string config = (folder / "ser2net.yaml").string();
    std::ofstream(config) << "connection: &board\n"
                          << "    accepter: telnet(rfc2217),tcp,127.0.0.1," << port << "\n"
                          << "    connector: serialdev," << device << "," << rate << "n81,local\n"
                          << "    options:\n"
                          << "      kickolduser: true\n"
                          << "      chardelay: " << (charDelay ? "true" : "false") << "\n";
    const std::string log = (folder / "ser2net.log").string();
    const std::string pidFile = (folder / "ser2net.pid").string();
    std::vector<std::string> args = {program, "-n", "-u", "-c", config, "-P", pidFile};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int status = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        pid = -1;
        error = "ser2net could not be started";
        return false;
    }
    // The server reads its configuration and opens its port soon after it starts; the bound only
    // matters when it fails.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepts(port)) {
        int exited = 0;
        if (waitpid(pid, &exited, WNOHANG) == pid) {
            pid = -1;
            error = "ser2net ended at once: " + Log();
            return false;
        }
        if (std::chrono::steady_clock::now() > end) {
            error = "ser2net does not take connections: " + Log();
            Kill();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void Ser2netServer::Kill() {
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

std::string Ser2netServer::PortName() const {
    return "rfc2217://127.0.0.1:" + std::to_string(port);
}

std::string Ser2netServer::Log() const {
    std::ifstream in(folder / "ser2net.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testsupport
