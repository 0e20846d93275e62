// A board on another machine: the simulated board served on a pseudo-terminal, ser2net serving that
// line with RFC 2217 on the loopback, and the program reaching it by the port name rfc2217://HOST:PORT,
// in-process and as quillon-cli. ser2net must be installed: a test that cannot start it fails.

#include "TransportFixture.h"

#include "app/ConnectSequence.h"
#include "link/BoardModel.h"
#include "sim/SimCapture.h"
#include "sim/StandardBoard.h"
#include "support/CallbackFunction.h"
#include "support/Ser2netServer.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

using namespace analyzer;
using namespace transporttest;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// quillon-cli run as a user runs it, its output kept in files of the test's folder.
class CliRun {
public:
    CliRun(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args)
        : out(folder / (name + ".out")), err(folder / (name + ".err")) {
        args.insert(args.begin(), QUILLON_CLI_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CliRun() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit code; -1 when the program did not end within the bound (it is then killed), which only
    // a hanging program meets.
    int Wait(int boundMs = 90000) {
        int status = 0;
        const bool ended = Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, boundMs);
        if (!ended)
            return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Out() const { return ReadFile(out); }
    std::string Err() const { return ReadFile(err); }

private:
    std::filesystem::path out, err;
    pid_t pid = -1;
};

class Ser2netTest : public PtyFixture {
protected:
    // A board answering at `boardRate` on a pseudo-terminal, with every function of the standard board
    // unless `bare`, and ser2net serving it.
    void ServeThroughSer2net(std::uint32_t boardRate = 19200, bool bare = false) {
        sim::SimBoardConfig config;
        config.bufferSizeK = 1;
        config.rate = boardRate;
        Serve(config);
        if (!bare)
            sim::EquipStandardBoard(*board);
        std::string error;
        ASSERT_TRUE(ser2net.Start(server->SlavePath(), 19200, error)) << error;
    }
    void TearDown() override {
        link.reset();
        ser2net.Kill();
        PtyFixture::TearDown();
    }
    std::string Setup() const { return std::string(QUILLON_DATA_DIR) + "/DoorbellWrite.tsp"; }

    testsupport::Ser2netServer ser2net;
    testsupport::TempFolder folder{"quillon-ser2net-test"};
};

TEST_F(Ser2netTest, TheLinkIdentifiesTheBoardMovesItToTheConfiguredRateAndReadsTheBusConfig) {
    ServeThroughSer2net();
    SelectPort(ser2net.PortName(), 57600);
    MakeLink(realClock);
    app::ConnectSequence(*link, profile, fastWaiter).Run();

    EXPECT_FALSE(link->IsDemoMode()) << messages.Messages().front();
    EXPECT_EQ(link->GetModelId(), kOsprey);
    // The probe found the board at 19200; the board and, through ser2net, its line moved to 57600.
    EXPECT_EQ(board->Rate(), 57600u);
    EXPECT_EQ(server->LineRate(), 57600u);
    EXPECT_FALSE(link->BusConfigFailed());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Ser2netTest, BytesFFCrossUnchangedInBothDirections) {
    ServeThroughSer2net(9600, true);
    SelectPort(ser2net.PortName(), 9600);
    MakeLink(realClock);
    testsupport::AddSampleReader(*board,
                                 [](analyzer::BoardFunction, std::uint32_t, std::uint32_t count,
                                    std::uint8_t* records) { std::fill_n(records, 18 * count, 0xFF); });
    ASSERT_FALSE(link->Open());
    ASSERT_TRUE(link->IsConnected());

    Bytes samples(18 * 32, 0x00);
    auto read = link->CreateCommand(LinkCommandId::ReadSamplesBeforeTrigger);
    read->param = {0, 32, 0, 0};
    read->destination = samples;
    ASSERT_EQ(link->RunAndWait(std::move(read)), kSuccess);
    EXPECT_EQ(samples, Bytes(18 * 32, 0xFF));

    Bytes written(64, 0xFF);
    written[1] = 0x00;
    written[2] = 0xFE;
    auto write = link->CreateCommand(LinkCommandId::WriteTargetMemory);
    write->param = {0x40, static_cast<std::uint32_t>(written.size()), 0, 0};
    write->bytes = written;
    ASSERT_EQ(link->RunAndWait(std::move(write)), kSuccess);
    Bytes readBack(written.size());
    auto back = link->CreateCommand(LinkCommandId::ReadTargetMemory);
    back->param = {0x40, static_cast<std::uint32_t>(readBack.size()), 0, 0};
    back->destination = readBack;
    ASSERT_EQ(link->RunAndWait(std::move(back)), kSuccess);
    EXPECT_EQ(readBack, written);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Ser2netTest, APortServerThatIsNotThereEntersDemoModeWithItsReason) {
    // A loopback port nothing listens on: the connection is refused at once.
    ServeThroughSer2net();
    const std::string name = ser2net.PortName();
    ser2net.Kill();
    SelectPort(name, 57600);
    MakeLink(realClock);
    link->Open();
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_TRUE(messages.Contains("Unable to establish communications with the analyzer on " + name +
                                  ": the port server could not be reached (Connection refused).\n"
                                  "Go to Utilities > Board Setup to select the proper interface.\n"
                                  "Program will run in DEMO mode."));
}

TEST_F(Ser2netTest, CliInfoThroughSer2netIdentifiesMovesAndReadsTheBusConfig) {
    ServeThroughSer2net();
    CliRun info(folder.Path(), "info", {"info", "--port", ser2net.PortName()});
    ASSERT_EQ(info.Wait(), 0) << info.Err();
    EXPECT_NE(info.Out().find("Model: Osprey-1\n"), std::string::npos) << info.Out();
    EXPECT_NE(info.Out().find("Bus Mode: PCI\n"), std::string::npos) << info.Out();
    EXPECT_EQ(info.Err(), "");
    // The board moved to 57600, and it hears only while its line runs at its own rate: the bus
    // configuration it gave after the move came over a line that ser2net had moved too. (Once the client
    // has gone, ser2net puts the line back as it found it, so the line's rate is not looked at now.)
    EXPECT_EQ(board->Rate(), 57600u);
}

// The listing of a capture taken over ser2net and of one taken over the local pseudo-terminal, each on a
// board of its own made alike.
TEST_F(Ser2netTest, ACaptureThroughSer2netSavesTheSameSamplesAsOverTheLocalLine) {
    std::string listings[2];
    for (int over = 0; over < 2; ++over) {
        ser2net.Kill();
        ServeThroughSer2net();
        board->Find<sim::SimCapture>()->SetSamplesPerSecond(4000);
        const std::string port = over == 0 ? ser2net.PortName() : server->SlavePath();
        const std::string out = (folder / ("capture" + std::to_string(over) + ".tra")).string();
        CliRun capture(folder.Path(), "capture",
                       {"capture", "--port", port, "--setup", Setup(), "--out", out, "--timeout", "30"});
        ASSERT_EQ(capture.Wait(), 0) << port << ": " << capture.Err();
        CliRun list(folder.Path(), "list", {"list", out, "--from", "-512", "--to", "511"});
        ASSERT_EQ(list.Wait(), 0) << list.Err();
        listings[over] = list.Out();
        server->Stop();
    }
    EXPECT_GT(std::count(listings[0].begin(), listings[0].end(), '\n'), 500);
    EXPECT_EQ(listings[0], listings[1]);
}

TEST_F(Ser2netTest, Ser2netKilledMidCaptureEndsTheRunWithItsMessageAndKeepsTheOldFile) {
    ServeThroughSer2net();
    // Slow enough that the capture still runs when the server goes.
    board->Find<sim::SimCapture>()->SetSamplesPerSecond(50);
    const std::filesystem::path out = folder / "kept.tra";
    std::ofstream(out) << "the previous trace\n";
    CliRun capture(folder.Path(), "capture",
                   {"capture", "--port", ser2net.PortName(), "--setup", Setup(), "--out", out.string(),
                    "--timeout", "60"});
    sim::SimCapture* running = board->Find<sim::SimCapture>();
    ASSERT_TRUE(Eventually([&] { return running->Active(); }, 60000)) << capture.Err();
    // The host has started polling the capture's status.
    const std::uint64_t started = server->BytesFromHost();
    ASSERT_TRUE(Eventually([&] { return server->BytesFromHost() > started + 60; }, 60000)) << capture.Err();
    ser2net.Kill();
    const int rc = capture.Wait();
    ASSERT_NE(rc, -1) << "the capture did not end after ser2net went away";
    EXPECT_EQ(rc, 1);
    EXPECT_NE(capture.Err().find("Error reading trace status from analyzer."), std::string::npos)
        << capture.Err();
    EXPECT_EQ(ReadFile(out), "the previous trace\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".kept", 0), std::string::npos) << entry.path();
}

} // namespace
