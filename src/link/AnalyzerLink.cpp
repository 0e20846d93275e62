#include "link/AnalyzerLink.h"

#include "link/CommandSet.h"
#include "link/CommandStateTable.h"
#include "link/LinkTimeout.h"
#include "link/PortFactory.h"
#include "link/PortName.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/WaitHelper.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace analyzer {

namespace {

constexpr const char* kCommsError = "Communications error with analyzer. Check serial port connections.";

} // namespace

// The reason is set into the middle of a sentence that ends with its own full stop, so it should
// come without one. A port P with a different device path D reads " on P (D)", one whose path
// equals its name reads " on P", and an empty port drops the phrase.
std::string DemoModeMessage(const std::string& portName, const std::string& reason) {
    const std::string device = SerialDevicePath(portName);
    std::string port = device != portName ? portName + " (" + device + ")" : portName;
    if (!port.empty())
        port = " on " + port;
    return platform::Format("Unable to establish communications with the analyzer%s: %s.\n"
                            "Go to Utilities > Board Setup to select the proper interface.\n"
                            "Program will run in DEMO mode.",
                            port.c_str(), reason.empty() ? "the board did not answer" : reason.c_str());
}

AnalyzerLink::AnalyzerLink(platform::Profile& profile, platform::MessageSink& messages,
                           platform::Clock& clock, platform::WaitHelper& waiter)
    : profile(profile), messages(messages), deferred(messages), clock(clock), waiter(waiter) {}

AnalyzerLink::~AnalyzerLink() {
    Close();
    // Commands still held complete as without a connection.
    EndConnect();
    posted.Drain();
}

// ---- Commands -------------------------------------------------------------------------------------

std::unique_ptr<LinkCommand> AnalyzerLink::CreateCommand(LinkCommandId command, Completion callback) {
    auto record = std::make_unique<LinkCommand>();
    record->command = command;
    record->callback = std::move(callback);
    return record;
}

void AnalyzerLink::Submit(std::unique_ptr<LinkCommand> command) {
    if (!HoldWhileConnecting(command))
        SubmitNow(std::move(command));
}

bool AnalyzerLink::HoldWhileConnecting(std::unique_ptr<LinkCommand>& command) {
    std::lock_guard guard(heldLock);
    if (!connectingThread || *connectingThread == std::this_thread::get_id())
        return false;
    held.push_back(std::move(command));
    return true;
}

void AnalyzerLink::BeginConnect() {
    std::lock_guard guard(heldLock);
    connectingThread = std::this_thread::get_id();
}

void AnalyzerLink::EndConnect() {
    // The held commands go in the order they came; one submitted meanwhile joins the end of the line,
    // and the hold ends only when the line is empty.
    while (true) {
        std::unique_ptr<LinkCommand> next;
        {
            std::lock_guard guard(heldLock);
            if (held.empty()) {
                connectingThread.reset();
                return;
            }
            next = std::move(held.front());
            held.pop_front();
        }
        SubmitNow(std::move(next));
    }
}

bool AnalyzerLink::IsConnecting() const {
    std::lock_guard guard(heldLock);
    return connectingThread.has_value();
}

void AnalyzerLink::SubmitNow(std::unique_ptr<LinkCommand> command) {
    Lock lock(queueLock);
    if (!connected) {
        lock.unlock();
        posted.Post(std::move(command));
        return;
    }
    command->savedParam = command->param;
    SetUp(*command);
    queue.push_back(std::move(command));
    if (queue.size() == 1) {
        ring.DiscardUnread();
        SendState(*queue.front());
    }
    lock.unlock();
    deferred.Flush();
}

// Returns the final status, or kPending when the wait ended before the command did. The worker is
// what moves the queue on, so a completion running on it must not call this: it would wait for the
// very thread it occupies.
int AnalyzerLink::RunAndWait(std::unique_ptr<LinkCommand> command) {
    // Shared with the completion, so that one arriving after an abandoned wait writes nowhere stale.
    struct Outcome {
        std::atomic<bool> done{false};
        std::atomic<int> status{kPending};
    };
    auto outcome = std::make_shared<Outcome>();
    command->callback = [outcome,
                         then = std::move(command->callback)](std::unique_ptr<LinkCommand> finished) {
        // The status is copied first because the next call gives the command away. done is set
        // last, so that when the wait ends the effects of the inner callback, such as a parsed
        // identity, are already in place.
        outcome->status = finished->status;
        if (then)
            then(std::move(finished));
        outcome->done = true;
    };
    Submit(std::move(command));
    waiter.WaitUntil([&outcome] { return outcome->done.load(); }, 100);
    return outcome->status.load();
}

void AnalyzerLink::WaitIdle() {
    waiter.WaitUntil([this] { return IsIdle(); }, 100, 50);
}

bool AnalyzerLink::IsIdle() const {
    {
        std::lock_guard guard(queueLock);
        // completing covers the gap in which a command has left the queue but its callback is
        // still running; without it WaitIdle could return before the results are stored.
        if (!queue.empty() || completing != 0)
            return false;
    }
    return posted.Idle();
}

// Applies to packet transports only. The lock is released before Submit, which takes queueLock
// itself.
void AnalyzerLink::SendKeepAlive() {
    bool usb = false;
    {
        std::lock_guard guard(queueLock);
        usb = transport && transport->Kind() == TransportKind::Packet;
    }
    if (usb && connected && !stopFlag)
        Submit(CreateCommand(LinkCommandId::KeepAlive));
}

// Goes past the queue: no command is created, no reply is checked, and an answer simply collects
// in the ring, where TakeUnreadBytes can fetch it.
bool AnalyzerLink::WriteRawBytes(const std::uint8_t* data, std::size_t count) {
    bool written = false;
    {
        std::lock_guard guard(queueLock);
        written = transport && connected && transport->WriteBytes(data, count);
    }
    deferred.Flush();
    return written;
}

std::vector<std::uint8_t> AnalyzerLink::TakeUnreadBytes() {
    std::lock_guard guard(queueLock);
    // The size is fixed here, so bytes the worker pushes during the loop stay in the ring for a
    // later call.
    std::vector<std::uint8_t> bytes(ring.Available());
    for (std::uint8_t& byte : bytes)
        byte = ring.Take();
    return bytes;
}

// Prepares a first attempt and each retry alike. It leaves retries alone, since RetryOrFinish
// counts up just before calling it and a reset here would let a failing command repeat without
// end.
void AnalyzerLink::SetUp(LinkCommand& c) {
    c.state = ProtocolState::Start;
    // Step advances a command only while its status is kPending, so the zero stored here has to be
    // the value of kPending.
    c.expected = c.received = c.status = 0;
    c.commErrors = 0;
    c.readIndex = 0;
    c.firstByte = c.lastByte = 0;
    c.failed = false;
    c.block.clear();
    const ProtocolState first = CommandStateTable::Instance().Next(c.command, ProtocolState::Start);
    // The table answers Start when it has no entry. The command then keeps the state Start and
    // CommandSet::SetUp is not run for it.
    if (first == ProtocolState::Start) {
        deferred.Show(
            platform::Format("Error finding initial state for serial command %d.", Number(c.command)));
        return;
    }
    c.state = first;
    CommandSet::SetUp(c);
}

void AnalyzerLink::SendFrame(LinkCommand& c, FrameOpcode opcode, std::uint8_t operand) {
    const std::uint8_t frame[2] = {Code(opcode), operand};
    // The reply timeout is measured from this moment. Blocks sent directly through SendBlock do
    // not move it, so their wait counts from the last frame.
    lastSendTime = clock.NowSeconds();
    SendBlock(c, frame, 2);
}

void AnalyzerLink::SendBlock(LinkCommand& c, const std::uint8_t* data, std::size_t count) {
    // A failed USB write is marked at once and FillPacketReply then refuses to build a reply. A
    // failed serial write leaves the status alone; the missing reply ends the attempt through the
    // timeout or the lost line.
    if (!transport->WriteBytes(data, count) && transport->Kind() == TransportKind::Packet)
        c.status = kTransferError;
}

// Sends what the current state calls for and sets how many reply bytes Step must wait for. Called
// with queueLock held.
void AnalyzerLink::SendState(LinkCommand& c) {
    if (!transport)
        return;
    using S = ProtocolState;
    using Op = FrameOpcode;
    const std::uint32_t p0 = c.param[0];
    const std::uint32_t p1 = c.param[1];
    switch (ReplyOf(c.state)) {
    case StateReply::Acknowledge:
        c.expected = 1;
        break;
    case StateReply::Block:
        // The two extra bytes are the acknowledgements around the data: a block of 16 bytes gives
        // 18 expected.
        c.expected = static_cast<int>(p1) + 2;
        break;
    case StateReply::Records:
        // Each record takes 18 bytes, so 10 records give 180 + 2 = 182 expected.
        c.expected = static_cast<int>(18 * p1) + 2;
        break;
    }

    // The shift binds before the mask. The address 0x012345 goes out as 0x45, 0x23 and 0x01 in the
    // low, middle and high states; the count in param[1] is sent as two bytes only.
    auto low = [](std::uint32_t v, int shift) { return static_cast<std::uint8_t>(v >> shift & 0xFF); };
    switch (c.state) {
    case S::AddressLow:
        SendFrame(c, Op::AddressLow, low(p0, 0));
        break;
    case S::AddressMiddle:
        SendFrame(c, Op::AddressMiddle, low(p0, 8));
        break;
    case S::AddressHigh:
        SendFrame(c, Op::AddressHigh, low(p0, 16));
        break;
    case S::CountLow:
        SendFrame(c, Op::CountLow, low(p1, 0));
        break;
    case S::CountHigh:
        SendFrame(c, Op::CountHigh, low(p1, 8));
        break;
    case S::BaudCode: {
        const std::uint8_t byte = low(c.param[2], 0);
        SendBlock(c, &byte, 1);
        break;
    }
    case S::FirmwareData:
    case S::WriteData:
    case S::StimulusWriteData: {
        // The block goes once per attempt; a retry builds it again.
        std::vector<std::uint8_t> block = std::move(c.block);
        c.block.clear();
        SendBlock(c, block.data(), block.size());
        break;
    }
    default:
        // The other states stand for a board function and go out as an Execute frame; a state
        // without a function sends nothing.
        if (const std::optional<BoardFunction> function = FunctionOf(c.state))
            SendFrame(c, Op::Execute, Code(*function));
        break;
    }
    // The USB worker sleeps on this event rather than polling, so without it nobody would fetch
    // the reply to what was just sent.
    if (transport->Kind() == TransportKind::Packet)
        wake->Set();
}

// ---- The engine's step ----------------------------------------------------------------------------

void AnalyzerLink::Process() {
    {
        Lock lock(queueLock);
        Step(lock);
    }
    deferred.Flush();
}

// Advances the front command by at most one state. It returns early while a reply is still
// incomplete or after the next state has been sent; every other path ends in RetryOrFinish.
void AnalyzerLink::Step(Lock& lock) {
    if (queue.empty() || !transport)
        return;
    LinkCommand& c = *queue.front();

    // A USB transfer that fails is not repeated: setting retries to 4 meets the highest limit, so
    // RetryOrFinish completes the command with its error status.
    if (transport->Kind() == TransportKind::Packet && !FillPacketReply(c)) {
        c.failed = true;
        c.retries = 4;
    }
    if (!c.failed) {
        const std::uint32_t available = ring.Available();
        c.received = static_cast<int>(available);
        c.readIndex = static_cast<int>(ring.ReadIndex());
        c.writeIndex = static_cast<int>(ring.WriteIndex());
        // A serial reply may arrive in pieces. With 18 bytes expected and 10 in the ring nothing
        // is consumed, and the check is made again on the next step.
        if (available >= static_cast<std::uint32_t>(c.expected)) {
            if (CheckReply(c) && c.status == kPending) {
                const ProtocolState next = CommandStateTable::Instance().Next(c.command, c.state);
                // Start is the table's answer for no successor, so it cannot be used as a next
                // state.
                if (next == ProtocolState::Start) {
                    deferred.Show(
                        platform::Format("Error finding next state for serial command %d, current state %d.",
                                         Number(c.command), Number(c.state)));
                    c.status = kInvalidState;
                } else {
                    c.state = next;
                    if (next == ProtocolState::Finished) {
                        c.status = kSuccess;
                    } else {
                        SendState(c);
                        return;
                    }
                }
            }
        } else if (lineGone && transport->Kind() == TransportKind::Stream) {
            // The line has hung up: no reply can come, so the command ends now, without retries,
            // instead of running into its timeout five times.
            c.status = kTimeout;
            c.commErrors = transport->ClearErrors();
            c.retries = 4;
        } else if (!TimedOut(c)) {
            return;
        }
    }
    RetryOrFinish(lock, c);
}

// Over USB the engine builds the reply the serial board would have sent: '*' alone for an acknowledged
// state, or '*', the data read from the device, '*'.
bool AnalyzerLink::FillPacketReply(LinkCommand& c) {
    if (c.status != kPending)
        return false;
    if (c.expected < 1)
        return true;
    // Starting from an empty ring puts the reply at index 0 in one run. With 18 expected, the
    // acknowledgement is byte 0, the 16 data bytes are 1 to 16, the closing acknowledgement is
    // byte 17 and the write index becomes 18.
    ring.Reset();
    std::uint8_t* bytes = ring.Data();
    bytes[0] = kAcknowledge;
    ring.SetWriteIndex(1);
    if (c.expected >= 3) {
        if (!transport->ReadBytes(bytes + 1, static_cast<std::size_t>(c.expected - 2))) {
            c.status = kTransferError;
            return false;
        }
        bytes[c.expected - 1] = kAcknowledge;
        ring.SetWriteIndex(static_cast<std::uint32_t>(c.expected));
    }
    return true;
}

// Consumes a complete reply from the ring, so Step calls it only once the expected number of bytes
// is there. On false the status says why.
bool AnalyzerLink::CheckReply(LinkCommand& c) {
    if (!IsSendingState(c.state)) {
        c.status = kInvalidState;
        return false;
    }
    if (ring.Take() != kAcknowledge) {
        c.status = kBadAcknowledge;
        return false;
    }
    if (ReplyOf(c.state) == StateReply::Acknowledge)
        return true;
    // The data between the acknowledgements; what does not fit the destination is taken and dropped.
    const std::size_t count = static_cast<std::size_t>(c.expected - 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = ring.Take();
        // A byte beyond the destination must still be taken, or the closing acknowledgement would
        // be looked for in the middle of the data.
        if (i < c.destination.size())
            c.destination[i] = byte;
    }
    if (ring.Take() != kAcknowledge) {
        c.status = kBadAcknowledge;
        return false;
    }
    return true;
}

bool AnalyzerLink::TimedOut(LinkCommand& c) {
    const std::int64_t elapsed = clock.NowSeconds() - lastSendTime;
    if (elapsed <= TimeoutSeconds(transport->Kind(), currentBaud, Capabilities().IsVmeFamily(), c.command,
                                  c.expected, transport->RoundTripMs()))
        return false;
    c.commErrors = transport->ClearErrors();
    c.status = kTimeout;
    const std::uint32_t available = ring.Available();
    c.firstByte = ring.Peek(0);
    if (available > 0)
        c.lastByte = ring.Peek(available - 1);
    return true;
}

// A failed command starts over from its first state with its parameters as submitted, up to its
// retry limit; a finished one leaves the queue and goes to its callback without the lock held.
bool AnalyzerLink::RetryOrFinish(Lock& lock, LinkCommand& c) {
    // Identification gets one retry, two attempts in all, and other operations four retries, five
    // attempts. The limit follows pendingOperation, which OwnCommand sets when it creates a
    // command.
    const int limit = pendingOperation == kIdentifyBoard ? 1 : 4;
    if (c.status != kSuccess && c.retries < limit) {
        ++c.retries;
        c.param = c.savedParam;
        SetUp(c);
        ring.DiscardUnread();
        SendState(c);
        return false;
    }
    std::unique_ptr<LinkCommand> done = std::move(queue.front());
    queue.pop_front();
    // Noted before the lock is released. If the queue is empty now, a command submitted by the
    // callback is sent by Submit itself, and sending it again below would put it on the line
    // twice.
    const bool more = !queue.empty();
    // Raised under the same lock that removed the command, so IsIdle never sees an empty queue
    // with a completion still to run.
    ++completing;
    lock.unlock();
    deferred.Flush();
    Complete(std::move(done));
    lock.lock();
    --completing;
    // The callback may have disconnected, as a failed identification does, so the queue and
    // connection are checked again.
    if (more && !queue.empty() && connected)
        SendState(*queue.front());
    return true;
}

void AnalyzerLink::Complete(std::unique_ptr<LinkCommand> command) {
    command->block.clear();
    if (command->callback) {
        // The callback is stored inside the command it receives. Calling a copy keeps the function
        // alive even if the callee destroys the command.
        Completion callback = command->callback;
        callback(std::move(command));
    }
}

// ---- Connection -----------------------------------------------------------------------------------

std::string AnalyzerLink::GetPortName() const {
    std::lock_guard guard(identityLock);
    return portName;
}

// Returns true only when a serial board answered at a rate other than the configured one. False
// therefore covers a matching rate as well as USB, no port, demo mode and a serial board that did
// not answer.
bool AnalyzerLink::Open() {
    const std::string name =
        profile.GetString(platform::keys::kSetup, platform::keys::kComPort, platform::keys::kDefaultComPort);
    {
        std::lock_guard guard(identityLock);
        portName = name;
    }
    configuredBaud = static_cast<std::uint32_t>(
        profile.GetInt(platform::keys::kSetup, platform::keys::kBaudRate, platform::keys::kDefaultBaudRate));
    demoMode = false;
    Disconnect();
    currentBaud = 0;

    switch (ClassifyPort(name)) {
    case PortKind::None:
        return false;
    case PortKind::Usb: {
        PortFactory::UsbOpenResult opened;
        if (ports)
            opened = ports->OpenUsbDevice(messages);
        if (!opened.device) {
            if (opened.enterDemo)
                EnterDemoMode(opened.reason.empty() ? "no USB analyzer was found" : opened.reason);
            return false;
        }
        auto usb = std::make_unique<UsbTransport>(std::move(opened.device), deferred);
        const bool ready = usb->Open();
        deferred.Flush();
        if (!ready) {
            EnterDemoMode("the USB analyzer did not take its interface setting");
            return false;
        }
        Attach(std::move(usb), 0);
        return false;
    }
    case PortKind::Serial: {
        std::unique_ptr<SerialPort> port = ports ? ports->OpenSerialPort(name) : nullptr;
        if (!port) {
            const std::string why = ports ? ports->LastOpenError() : std::string();
            EnterDemoMode(why.empty() ? "the port could not be opened" : why);
            return false;
        }
        auto serial = std::make_unique<SerialTransport>(std::move(port), deferred);
        const std::uint32_t found = serial->Open(configuredBaud);
        deferred.Flush();
        // The line is attached even when no rate was found. currentBaud is then 0, and a failed
        // identification uses that to word its message.
        Attach(std::move(serial), found);
        return found != 0 && found != configuredBaud;
    }
    }
    return false;
}

void AnalyzerLink::Attach(std::unique_ptr<Transport> opened, std::uint32_t probedBaud) {
    // Ends any earlier worker first, since assigning a new thread over one not yet joined would
    // terminate the program.
    Disconnect();
    {
        std::lock_guard guard(queueLock);
        transport = std::move(opened);
        wake = std::make_unique<platform::Event>();
        ring.Reset();
        currentBaud = probedBaud;
        serialLine = transport->Kind() == TransportKind::Stream;
        lineGone = false;
        connected = true;
    }
    // Started last, because the worker picks up its transport and event pointers once, on entry.
    StartWorker();
}

void AnalyzerLink::ChangeBaudRate(std::uint32_t rate) {
    {
        std::lock_guard guard(queueLock);
        if (!connected || !transport || transport->Kind() != TransportKind::Stream)
            return;
    }
    // Only a stream line has a rate to change. The lock is released by now, as RunAndWait submits
    // through queueLock.
    auto command = OwnCommand(kChangeBaudRate, LinkCommandId::ChangeBaudRate, {});
    command->param[0] = rate;
    // The line moves to the new rate whether or not the board took the command.
    RunAndWait(std::move(command));
    int error = 0;
    bool changed = false;
    {
        std::lock_guard guard(queueLock);
        changed = transport && transport->SetRate(rate, error);
    }
    if (!changed)
        messages.Show(platform::Format("Error setting new baud rate, err %d", error));
    waiter.Pause(2000);
}

void AnalyzerLink::Close() {
    Disconnect();
}

void AnalyzerLink::EnterDemoMode(const std::string& reason) {
    Disconnect();
    std::string port;
    {
        std::lock_guard guard(identityLock);
        // The port name is copied under the lock so that the message can be shown without holding
        // it.
        identity.SetDemoMode();
        port = portName;
    }
    // The demo identity is in place before the message waits for the user, so that the windows behind
    // it already show the demo model.
    demoMode = true;
    messages.Show(DemoModeMessage(port, reason));
}

// Stops the worker and closes the transport. Commands still queued complete as they would without a
// connection, so that no caller waits for them forever. Called on the worker itself (a
// failed identification enters demo mode from its callback), the thread is left to end by itself and
// is joined on the next open or at exit.
void AnalyzerLink::Disconnect() {
    std::deque<std::unique_ptr<LinkCommand>> orphans;
    {
        std::lock_guard guard(queueLock);
        // Cleared together with the queue under one lock: a Submit that comes later sees no
        // connection and goes to posted, so no command is stranded in the queue.
        connected = false;
        orphans.swap(queue);
    }
    StopWorker();
    // On the worker itself the transport stays, because WorkerLoop still holds a raw pointer to
    // it. With no thread running, the worker's id is the empty one, which differs from the
    // caller's, so the transport is closed.
    if (worker.get_id() != std::this_thread::get_id()) {
        std::lock_guard guard(queueLock);
        if (transport)
            transport->Close();
        transport.reset();
    }
    for (auto& command : orphans)
        posted.Post(std::move(command));
}

void AnalyzerLink::StartWorker() {
    stopFlag = false;
    workerRunning = true;
    worker = std::thread([this] { WorkerLoop(); });
}

void AnalyzerLink::StopWorker() {
    // Set before the event, so that a USB worker woken from its wait finds the flag and leaves the
    // loop.
    stopFlag = true;
    if (wake)
        wake->Set();
    if (!worker.joinable())
        return;
    // A thread cannot join itself; the flag ends its loop once the current callback has returned.
    if (worker.get_id() == std::this_thread::get_id())
        return;
    worker.join();
}

void AnalyzerLink::WorkerLoop() {
    Transport* port = nullptr;
    platform::Event* event = nullptr;
    {
        std::lock_guard guard(queueLock);
        port = transport.get();
        event = wake.get();
    }
    std::uint8_t buffer[4096];
    while (!stopFlag) {
        if (port->Kind() == TransportKind::Stream) {
            // Once a read has failed nothing more is read from the line; every command then ends at
            // once (Step) instead of waiting for a reply.
            if (lineGone) {
                // Keeps the loop from spinning on a dead line while Process still runs to end
                // commands submitted since.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            } else if (int count = port->ReadAvailable(buffer, sizeof buffer); count < 0) {
                lineGone = true;
            } else if (count > 0) {
                ring.Push(buffer, static_cast<std::size_t>(count));
            }
        } else {
            event->Wait();
            if (stopFlag)
                break;
        }
        // Runs on serial lines even when no byte came, because that is where timeouts are noticed.
        Process();
    }
    workerRunning = false;
}

// ---- The board ------------------------------------------------------------------------------------

// The operation travels with its own command, so that a capture-status read and a bus configuration
// read in flight together each act on their own record.
std::unique_ptr<LinkCommand> AnalyzerLink::OwnCommand(PendingOperation operation, LinkCommandId command,
                                                      std::function<void()> succeeded) {
    // The shared value serves the retry limit; the completion uses its own captured copy, which a
    // later command cannot change.
    pendingOperation = operation;
    return CreateCommand(
        command, [this, operation, succeeded = std::move(succeeded)](std::unique_ptr<LinkCommand> done) {
            if (done->status != kSuccess)
                OwnCommandFailed(operation);
            else if (succeeded)
                succeeded();
        });
}

template <class Record>
std::unique_ptr<LinkCommand> AnalyzerLink::OwnRead(PendingOperation operation, std::uint32_t address,
                                                   std::function<void(const Record&)> parse) {
    // The record belongs to the command: it lives as long as the command's completion.
    auto record = std::make_shared<Record>();
    auto command = OwnCommand(operation, LinkCommandId::ReadBlock,
                              [record, parse = std::move(parse)] { parse(*record); });
    command->param[0] = address;
    command->param[1] = static_cast<std::uint32_t>(record->size());
    // The destination refers to the record's own storage, which the shared pointer in the
    // completion keeps alive; param[1] is its size, so the reply exactly fills it.
    command->destination = *record;
    return command;
}

// Runs inside the completion, after the retries are used up and without queueLock, which
// EnterDemoMode needs in order to disconnect.
void AnalyzerLink::OwnCommandFailed(PendingOperation operation) {
    switch (operation) {
    case kIdentifyBoard:
        EnterDemoMode(currentBaud == 0 && serialLine
                          ? "the board did not answer at 9600, 19200, 28800, 38400 or 57600 bit/s"
                          : "the board did not answer its identification");
        break;
    case kReadCaptureStatus: {
        std::lock_guard guard(statusLock);
        // Only the state and the two sample counts are cleared; other fields, such as the event
        // occurrences, keep their last values.
        captureStatus.captureState = 0;
        captureStatus.samplesBeforeTrigger = 0;
        captureStatus.samplesAfterTrigger = 0;
        statusReadFailed = true;
        break;
    }
    default:
        messages.Show(kCommsError);
        break;
    }
}

// Waits for the board record. Success fills the identity, while failure enters demo mode through
// OwnCommandFailed, so callers learn the outcome from the identity or the mode.
void AnalyzerLink::Identify() {
    RunAndWait(OwnRead<BoardRecord>(kIdentifyBoard, kBoardRecordAddress, [this](const BoardRecord& record) {
        // A record that arrives after demo mode was entered must not replace the demo identity.
        if (demoMode)
            return;
        std::lock_guard guard(identityLock);
        identity.Parse(record);
    }));
}

BoardIdentity AnalyzerLink::GetIdentity() const {
    std::lock_guard guard(identityLock);
    return identity;
}

std::string AnalyzerLink::GetModelName() const {
    return GetIdentity().modelName;
}
int AnalyzerLink::GetModelId() const {
    return GetIdentity().modelId;
}
int AnalyzerLink::GetBufferSizeK() const {
    return GetIdentity().bufferSizeK;
}
int AnalyzerLink::GetSerialNumber() const {
    return GetIdentity().serialNumber;
}
std::string AnalyzerLink::GetFirmwareVersion() const {
    return GetIdentity().firmwareVersion;
}
std::string AnalyzerLink::GetHardwareVersion() const {
    return GetIdentity().hardwareVersion;
}

// Built afresh from the model, mode and bus settings of the moment; a caller that keeps the result
// does not see later changes.
BoardCapabilities AnalyzerLink::Capabilities() const {
    std::lock_guard guard(identityLock);
    return BoardCapabilities(identity.modelId, demoMode, busConfig.busMode, busConfig.busWidth);
}

// Returns the cached configuration in demo mode and also after a failed read, when the old values
// stand and busConfigFailed is set.
BusConfig AnalyzerLink::ReadBusConfig() {
    if (!demoMode) {
        const int status = RunAndWait(OwnRead<BusConfigRegister>(
            kReadBusConfig, kBusConfigAddress, [this](const BusConfigRegister& reg) {
                std::lock_guard guard(identityLock);
                busConfig = DecodeBusConfig(identity.modelId, reg);
            }));
        busConfigFailed = status != kSuccess;
    }
    return GetBusConfig();
}

void AnalyzerLink::WriteBusConfig(const BusConfig& config) {
    std::function<void()> listener;
    {
        std::lock_guard guard(identityLock);
        // Stored before the board is written, so the cache holds the requested settings even if
        // the write fails.
        busConfig = config;
        listener = demoBusConfigListener;
    }
    if (demoMode) {
        // Called on a copy and without identityLock, so the listener can call GetBusConfig without
        // blocking itself.
        if (listener)
            listener();
        return;
    }
    auto command = OwnCommand(kWriteBusConfig, LinkCommandId::WriteBusConfig, {});
    command->buildBlock = BusConfigBuilder(config);
    busConfigFailed = RunAndWait(std::move(command)) != kSuccess;
}

void AnalyzerLink::LoadBusConfig() {
    using namespace platform::keys;
    if (profile.GetInt(kSetup, kSaveBusConfig, 0) == 0) {
        ReadBusConfig();
        return;
    }
    BusConfig config;
    // The correction depends on the model, so the identity must be in place before this is called.
    config.busMode = CorrectSavedBusMode(GetModelId(), profile.GetInt(kSetup, kBusMode, 0));
    config.busWidth = profile.GetInt(kSetup, kBusWidth, 0);
    config.busVoltage = profile.GetInt(kSetup, kBusVoltage, 0);
    config.busFrequency = profile.GetInt(kSetup, kBusFrequency, 0);
    config.masterLock = 0;
    WriteBusConfig(config);
}

BusConfig AnalyzerLink::GetBusConfig() const {
    std::lock_guard guard(identityLock);
    return busConfig;
}

int AnalyzerLink::GetMasterLock() const {
    return GetBusConfig().masterLock;
}

void AnalyzerLink::SetDemoBusConfigListener(std::function<void()> listener) {
    std::lock_guard guard(identityLock);
    demoBusConfigListener = std::move(listener);
}

std::unique_ptr<LinkCommand> AnalyzerLink::CaptureStatusRead() {
    // Cleared before the read is queued, so a failure flag seen afterwards belongs to this read or
    // a later one.
    statusReadFailed = false;
    return OwnRead<StatusRecord>(kReadCaptureStatus, kCaptureStatusAddress,
                                 [this](const StatusRecord& record) {
                                     std::lock_guard guard(statusLock);
                                     captureStatus = CaptureStatus::Parse(record);
                                 });
}

// Returns at once; GetCaptureStatus gives the previous status until the completion has stored the
// new one.
void AnalyzerLink::ReadCaptureStatus() {
    Submit(CaptureStatusRead());
}

bool AnalyzerLink::ReadCaptureStatusAndWait() {
    return RunAndWait(CaptureStatusRead()) == kSuccess;
}

CaptureStatus AnalyzerLink::GetCaptureStatus() const {
    std::lock_guard guard(statusLock);
    return captureStatus;
}

std::uint16_t AnalyzerLink::GetEventOccurrences() const {
    return GetCaptureStatus().eventOccurrences;
}

void AnalyzerLink::ClearCaptureStatus() {
    statusReadFailed = false;
    std::lock_guard guard(statusLock);
    captureStatus.captureState = 0;
    captureStatus.samplesBeforeTrigger = 0;
    captureStatus.samplesAfterTrigger = 0;
}

} // namespace analyzer
