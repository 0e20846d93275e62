#pragma once

#include "link/BoardCapabilities.h"
#include "link/BoardIdentity.h"
#include "link/BusConfig.h"
#include "link/CaptureStatus.h"
#include "link/DeferredMessageSink.h"
#include "link/LinkCommand.h"
#include "link/PostedCompletions.h"
#include "link/ReceiveRing.h"
#include "link/Transport.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {
class Clock;
class Event;
class MessageSink;
class Profile;
class WaitHelper;
} // namespace platform

namespace analyzer {

class PortFactory;

// The message of entering demo mode: the port that failed, why, and where to choose another.
std::string DemoModeMessage(const std::string& portName, const std::string& reason);

// Which of the link's own operations is in flight.
enum PendingOperation : int {
    kNoOperation = 0,
    kIdentifyBoard = 1,
    kReadCaptureStatus = 2,
    kChangeBaudRate = 3,
    kWriteBusConfig = 4,
    kReadBusConfig = 5,
};

// The one connection to the analyzer. Modules create link commands, submit them and are called back
// with a status; the link queues them, runs each command's protocol states over the transport, checks
// every acknowledgement, retries, and times out. It also holds the board's identity, the bus
// configuration and the latest capture status. Without a connection every command completes at once
// with status 1, its completion posted to the link's own thread.
class AnalyzerLink {
public:
    AnalyzerLink(platform::Profile& profile, platform::MessageSink& messages, platform::Clock& clock,
                 platform::WaitHelper& waiter);
    ~AnalyzerLink();
    AnalyzerLink(const AnalyzerLink&) = delete;
    AnalyzerLink& operator=(const AnalyzerLink&) = delete;

    // Commands.
    std::unique_ptr<LinkCommand> CreateCommand(LinkCommandId command, Completion callback = {});
    // Queues the command and returns; its completion runs on a link thread (the worker, or without a
    // connection the link's posting thread), never inside this call.
    void Submit(std::unique_ptr<LinkCommand> command);
    // Submits the command and waits until it has completed (its own completion function, if it has
    // one, included), however long the link's timeouts and retries take: they always end it. Returns
    // its status. The wait goes through the wait helper, so on the user-interface thread the windows
    // keep painting while user input is held back. Never called from a completion function: the
    // thread it would wait for is the one it blocks.
    int RunAndWait(std::unique_ptr<LinkCommand> command);
    // Waits until no command is queued or completing: 100 ms checks, at most 5 s.
    void WaitIdle();
    bool IsIdle() const;
    void SendKeepAlive();

    // A connect sequence run on a thread of its own. From BeginConnect to EndConnect the link takes
    // commands only from that thread; those submitted by others are held, in order, and go to the
    // board when the sequence has ended, so nothing comes between the sequence's own exchanges and
    // nothing is sent over a line that is being opened or moved to another rate.
    void BeginConnect();
    void EndConnect();
    bool IsConnecting() const;
    // One step of the engine: check the head command's reply or its timeout. The worker calls it.
    void Process();

    // For the serial test: bytes written as they are, with no command and no acknowledgement check,
    // and every unread byte of the receive ring taken (the engine no longer sees them). Meant for use
    // while no command runs.
    bool WriteRawBytes(const std::uint8_t* data, std::size_t count);
    std::vector<std::uint8_t> TakeUnreadBytes();

    // Connection.
    void SetPortFactory(PortFactory* factory) { ports = factory; }
    // Opens the port named in the settings; true when the analyzer answered at a rate other than the
    // configured one (the caller then changes the rate).
    bool Open();
    // Takes an open transport (the USB kind or a probed serial line) and starts the worker.
    void Attach(std::unique_ptr<Transport> transport, std::uint32_t probedBaud);
    void ChangeBaudRate(std::uint32_t rate);
    void Close();
    // Shows why (DemoModeMessage) and runs without a board from now on.
    void EnterDemoMode(const std::string& reason = {});
    bool IsConnected() const { return connected.load(); }
    // True once a read of a serial line has failed (the device vanished, the line hung up): no reply
    // can come any more until the link is opened again.
    bool LineGone() const { return lineGone.load(); }
    bool IsDemoMode() const { return demoMode.load(); }
    std::string GetPortName() const;
    std::uint32_t GetConfiguredBaud() const { return configuredBaud.load(); }
    std::uint32_t GetCurrentBaud() const { return currentBaud.load(); }
    int GetPendingOperation() const { return pendingOperation.load(); }

    // The board. Identify waits for its read (a failed one enters demo mode).
    void Identify();
    BoardIdentity GetIdentity() const;
    std::string GetModelName() const;
    int GetModelId() const;
    int GetBufferSizeK() const;
    int GetSerialNumber() const;
    std::string GetFirmwareVersion() const;
    std::string GetHardwareVersion() const;
    BoardCapabilities Capabilities() const;

    // The bus configuration.
    BusConfig ReadBusConfig();
    void WriteBusConfig(const BusConfig& config);
    void LoadBusConfig();
    BusConfig GetBusConfig() const;
    // The last read or write of the bus configuration failed (its message was shown); what
    // GetBusConfig holds then is not the board's.
    bool BusConfigFailed() const { return busConfigFailed.load(); }
    int GetMasterLock() const;
    // Called when the bus configuration changes in demo mode, so the signal catalogs are rebuilt.
    void SetDemoBusConfigListener(std::function<void()> listener);

    // The capture status.
    void ReadCaptureStatus();
    // Reads the capture status and waits until that read has completed, however long the link's
    // timeouts and retries take (they always end it); false when it failed.
    bool ReadCaptureStatusAndWait();
    CaptureStatus GetCaptureStatus() const;
    std::uint16_t GetEventOccurrences() const;
    void ClearCaptureStatus();
    bool StatusReadFailed() const { return statusReadFailed.load(); }

private:
    using Lock = std::unique_lock<std::mutex>;

    void Step(Lock& lock);
    void SetUp(LinkCommand& command);
    void SendState(LinkCommand& command);
    void SendFrame(LinkCommand& command, FrameOpcode opcode, std::uint8_t operand);
    void SendBlock(LinkCommand& command, const std::uint8_t* data, std::size_t count);
    bool FillPacketReply(LinkCommand& command);
    bool CheckReply(LinkCommand& command);
    bool TimedOut(LinkCommand& command);
    bool RetryOrFinish(Lock& lock, LinkCommand& command);
    void Complete(std::unique_ptr<LinkCommand> command);
    // Keeps the command for the end of the connect sequence when another thread is running one.
    bool HoldWhileConnecting(std::unique_ptr<LinkCommand>& command);
    void SubmitNow(std::unique_ptr<LinkCommand> command);

    void StartWorker();
    void StopWorker();
    void WorkerLoop();
    void Disconnect();

    // One of the link's own commands: `succeeded` runs when it ends with status 1, and a failure is
    // handled as the operation requires.
    std::unique_ptr<LinkCommand> OwnCommand(PendingOperation operation, LinkCommandId command,
                                            std::function<void()> succeeded);
    // An own read of the record at `address`; `parse` gets the record read.
    template <class Record>
    std::unique_ptr<LinkCommand> OwnRead(PendingOperation operation, std::uint32_t address,
                                         std::function<void(const Record&)> parse);
    void OwnCommandFailed(PendingOperation operation);
    std::unique_ptr<LinkCommand> CaptureStatusRead();

    platform::Profile& profile;
    platform::MessageSink& messages;
    // Messages raised under the queue lock wait here until it is released.
    DeferredMessageSink deferred;
    platform::Clock& clock;
    platform::WaitHelper& waiter;
    PortFactory* ports = nullptr;

    // Guards the queue, the ring's read side, every field of the head command and all sending.
    mutable std::mutex queueLock;
    std::deque<std::unique_ptr<LinkCommand>> queue;
    int completing = 0; // commands taken off the queue whose callbacks have not returned yet
    ReceiveRing ring;
    std::unique_ptr<Transport> transport;
    std::unique_ptr<platform::Event> wake;
    std::thread worker;
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> workerRunning{false};
    std::atomic<bool> connected{false};
    // A read of the serial line failed (the device went away or the far end hung up).
    std::atomic<bool> lineGone{false};
    std::atomic<std::int64_t> lastSendTime{0};
    // Completions of the commands that do not go to a board.
    PostedCompletions posted;

    // Guards the thread that runs the connect sequence and the commands held until it ends.
    mutable std::mutex heldLock;
    std::optional<std::thread::id> connectingThread;
    std::deque<std::unique_ptr<LinkCommand>> held;

    std::atomic<bool> demoMode{false};
    std::atomic<std::uint32_t> configuredBaud{57600};
    std::atomic<std::uint32_t> currentBaud{0};
    std::atomic<bool> serialLine{false}; // the open connection is a serial line
    std::atomic<int> pendingOperation{kNoOperation};
    std::atomic<bool> statusReadFailed{false};
    std::atomic<bool> busConfigFailed{false};

    // Guards the identity and bus configuration, written by the worker in the link's own callbacks.
    mutable std::mutex identityLock;
    std::string portName;
    BoardIdentity identity;
    BusConfig busConfig;
    std::function<void()> demoBusConfigListener;

    // Guards the capture status.
    mutable std::mutex statusLock;
    CaptureStatus captureStatus;
};

} // namespace analyzer
