#include "sim/SimMaster.h"

#include "signals/BusKind.h"
#include "sim/SimBoard.h"

#include <algorithm>

namespace sim {

namespace {

using analyzer::BoardFunction;

enum Operation : std::uint8_t { kRead = 1, kWrite = 2, kVerify = 4, kTest = 5, kCompare = 6, kSplit = 7 };

constexpr std::uint8_t kBusy = 0x80, kNoDeviceSelect = 0x40, kNoTargetAck = 0x20, kNoBusGrant = 0x10,
                       kPass = 1, kFail = 2;

std::uint64_t Value(const ParamMemory& memory, std::uint32_t at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(memory.At(at + static_cast<std::uint32_t>(i))) << (8 * i);
    return value;
}

std::uint64_t AddressMask(std::uint8_t size) {
    static constexpr std::uint64_t kMasks[] = {0xFF, 0xFFFF, 0xFFFFFFFF, ~std::uint64_t{0}};
    return kMasks[size & 3];
}

SimSpace SpaceOf(std::uint8_t index) {
    return index == 1 ? SimSpace::Io : index == 2 ? SimSpace::Config : SimSpace::Memory;
}

} // namespace

SimMaster::SimMaster(SimBoard& board) : board(board) {}

std::vector<BoardFunction> SimMaster::Codes() const {
    return {BoardFunction::ExerciserGo, BoardFunction::ExerciserStop};
}

std::vector<SimRegion> SimMaster::Regions() const {
    return {{kControl, kData + 32 - kControl + 2}, {kAttributes, 4}};
}

void SimMaster::Run(BoardFunction code) {
    ParamMemory& memory = board.Memory();
    if (code == BoardFunction::ExerciserStop) {
        busy = false;
        return;
    }
    ++transfers;
    finalStatus = Transfer();
    busy = transferMs > 0;
    doneAtMs = board.Clock().NowMs() + transferMs;
    memory.Set(kStatus, busy ? static_cast<std::uint8_t>(kBusy | 0x01) : finalStatus);
}

void SimMaster::BeforeRead(std::uint32_t address, std::uint32_t count) {
    if (!SimRegion{kStatus, 1}.Overlaps(address, count) || !busy || board.Clock().NowMs() < doneAtMs)
        return;
    busy = false;
    board.Memory().Set(kStatus, finalStatus);
}

void SimMaster::AfterWrite(std::uint32_t address, std::uint32_t count) {
    const ParamMemory& memory = board.Memory();
    if (SimRegion{kData, 32}.Overlaps(address, count))
        memory.Read(kData, hostData.data(), hostData.size());
    // The whole setup block starts a run; the address records of later transfers do not.
    if (SimRegion{kSetup, 2}.Overlaps(address, count))
        runStart = Value(memory, kAddress);
}

std::uint8_t SimMaster::Transfer() {
    const ParamMemory& memory = board.Memory();
    const bool vme = board.BusSetting().caps.IsVmeFamily();
    if (!busGranted || (vme && (memory.At(kSetup + 47) & 0x0F) == 0))
        return kNoBusGrant | kFail;

    const std::uint8_t op = memory.At(kControl) & 0x7F;
    const SimSpace space = SpaceOf(memory.At(kSetup));
    const std::uint64_t runAddress = Value(memory, kAddress);
    const std::uint64_t address = runAddress & AddressMask(memory.At(kSetup + 1));
    const std::uint32_t length = std::clamp<std::uint32_t>(memory.At(kLength), 1, 32);

    Outcome outcome;
    bool same = true;
    auto write = [&](std::vector<std::uint8_t> data) {
        const Outcome o = Move(space, address, true, data);
        outcome.noDevice |= o.noDevice, outcome.noAck |= o.noAck;
    };
    auto readBack = [&](const std::vector<std::uint8_t>* expected) {
        std::vector<std::uint8_t> data(length, 0);
        const Outcome o = Move(space, address, false, data);
        outcome.noDevice |= o.noDevice, outcome.noAck |= o.noAck;
        board.Memory().Write(kData, data.data(), data.size());
        if (expected && data != *expected)
            same = false;
    };

    const std::vector<std::uint8_t> data = WriteData(runAddress, length);
    switch (op) {
    case kRead:
        readBack(nullptr);
        break;
    case kWrite:
        write(data);
        break;
    case kVerify:
        write(data);
        readBack(&data);
        break;
    case kTest: {
        // The data and then their complement must both be kept; the data are left in place.
        std::vector<std::uint8_t> complement(data);
        for (auto& byte : complement)
            byte = static_cast<std::uint8_t>(~byte);
        write(complement);
        readBack(&complement);
        write(data);
        readBack(&data);
        break;
    }
    case kCompare:
        readBack(&data);
        break;
    case kSplit:
        outcome.noDevice = !Complete(address, data);
        break;
    default:
        return kFail;
    }
    const bool passed = !outcome.noDevice && !outcome.noAck && same;
    return static_cast<std::uint8_t>((outcome.noDevice ? kNoDeviceSelect : 0) |
                                     (outcome.noAck ? kNoTargetAck : 0) | (passed ? kPass : kFail));
}

std::vector<std::uint8_t> SimMaster::WriteData(std::uint64_t address, std::uint32_t length) const {
    std::vector<std::uint8_t> data(length, 0);
    switch (board.Memory().At(kSetup + 13)) {
    case 0: // the value, repeated
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = hostData[i % 8];
        break;
    case 1: // the block of the file the host sent with this transfer
        std::copy_n(hostData.begin(), length, data.begin());
        break;
    case 2: // the target memory, byte n of the range from its byte n
        board.TargetMemory().Read(
            static_cast<std::uint32_t>((address - runStart) & ParamMemory::kAddressMask), data.data(),
            length);
        break;
    default:
        break;
    }
    return data;
}

// Cycles of one data phase each (Single) or one burst, retried while the target retries and resumed
// after a disconnect.
SimMaster::Outcome SimMaster::Move(SimSpace space, std::uint64_t address, bool write,
                                   std::vector<std::uint8_t>& data) {
    const ParamMemory& memory = board.Memory();
    const bool burst = memory.At(kSetup + 12) == 1;
    const std::size_t phase = burst ? data.size() : std::size_t{1} << (memory.At(kSetup + 11) & 3);
    Outcome outcome;
    std::size_t done = 0;
    int retries = 0;
    while (done < data.size()) {
        SimCycle cycle;
        cycle.space = space;
        cycle.address = address + done;
        cycle.write = write;
        const std::size_t n = std::min(phase, data.size() - done);
        cycle.data.assign(data.begin() + static_cast<std::ptrdiff_t>(done),
                          data.begin() + static_cast<std::ptrdiff_t>(done + n));
        ++cycles;
        const SimResponse response = board.Bus().Cycle(cycle);
        Show(cycle, response);
        if (response == SimResponse::MasterAbort) {
            outcome.noDevice = true;
            std::fill(data.begin() + static_cast<std::ptrdiff_t>(done), data.end(), 0xFF);
            return outcome;
        }
        const std::size_t moved = cycle.termination == SimTermination::Normal       ? n
                                  : cycle.termination == SimTermination::Disconnect ? std::min(cycle.moved, n)
                                                                                    : 0;
        if (moved == 0) {
            // A retry, or a disconnect before any data: the master tries the same data again.
            if (++retries > kRetryLimit) {
                outcome.noAck = true;
                return outcome;
            }
            continue;
        }
        retries = 0;
        if (!write)
            std::copy_n(cycle.data.begin(), moved, data.begin() + static_cast<std::ptrdiff_t>(done));
        done += moved;
    }
    return outcome;
}

void SimMaster::Show(const SimCycle& cycle, SimResponse response) {
    // While nothing runs the bus the clocks wait; a master left running without a capture must not pile
    // them up without end.
    constexpr std::size_t kMostWaiting = 4096;
    if (board.Bus().InjectedWaiting() > kMostWaiting)
        return;
    const analyzer::BoardCapabilities caps = board.BusSetting().caps;
    const ParamMemory& memory = board.Memory();
    switch (signals::BusKindOf(caps)) {
    case signals::BusKind::Pci: {
        std::optional<SimPciMasterClocks::Requester> requester;
        if (caps.IsPciXMode())
            requester = SimPciMasterClocks::Requester{memory.At(kAttributes), memory.At(kAttributes + 1),
                                                      memory.At(kAttributes + 2), memory.At(kAttributes + 3)};
        board.Bus().Inject(pciClocks.Of(cycle, response, requester));
        break;
    }
    case signals::BusKind::Vme:
        board.Bus().Inject(vmeClocks.Of(cycle, response, memory.At(kSetup + 46)));
        break;
    case signals::BusKind::Kestrel:
        board.Bus().Inject(kestrelClocks.Of(cycle, response, memory.At(kSetup + 46)));
        break;
    case signals::BusKind::Vsb:
        board.Bus().Inject(vsbClocks.Of(cycle, response));
        break;
    default:
        // The Kite and the Shrike have no master, and what they capture are the user pins of a
        // connector, which a VME master cycle does not drive.
        break;
    }
}

// The completion goes to the requester the attributes name, as one transaction of all its bytes; the
// requester takes them, and nothing answers when no function of that number is on the bus.
bool SimMaster::Complete(std::uint64_t address, const std::vector<std::uint8_t>& data) {
    const ParamMemory& memory = board.Memory();
    SimCycle cycle;
    cycle.space = SimSpace::SplitCompletion;
    cycle.address = SimCycle::RequesterAddress(memory.At(kAttributes), memory.At(kAttributes + 1),
                                               memory.At(kAttributes + 2), memory.At(kAttributes + 3),
                                               static_cast<int>(address & 0x7F));
    cycle.write = true;
    cycle.data = data;
    ++cycles;
    const SimResponse response = board.Bus().Cycle(cycle);
    Show(cycle, response);
    return response == SimResponse::Completed;
}

void SimMaster::SetTransferMs(int ms) {
    auto guard = board.Lock();
    transferMs = ms;
}

void SimMaster::SetBusGranted(bool granted) {
    auto guard = board.Lock();
    busGranted = granted;
}

int SimMaster::Transfers() {
    auto guard = board.Lock();
    return transfers;
}

int SimMaster::Cycles() {
    auto guard = board.Lock();
    return cycles;
}

} // namespace sim
