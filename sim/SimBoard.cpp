#include "sim/SimBoard.h"

#include "link/BoardIdentity.h"
#include "link/BoardModel.h"
#include "link/CommandSet.h"
#include "records/SampleRecord.h"
#include "signals/BusKind.h"
#include "sim/ReplySink.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace sim {

namespace {

using analyzer::BoardFunction;
using analyzer::FrameOpcode;

// Codes of the wire protocol itself, which the board answers and no function may claim.
bool IsBoardCode(BoardFunction code) {
    switch (code) {
    case BoardFunction::ReadBlock:
    case BoardFunction::WriteBlock:
    case BoardFunction::ReadTargetMemory:
    case BoardFunction::WriteTargetMemory:
    case BoardFunction::ApplyBaudRate:
    case BoardFunction::LoadFirmwareRecord:
        return true;
    default:
        return false;
    }
}

// Unlike the board's own codes, these may be claimed by an added function; the board still answers
// them when none has claimed them.
bool IsSampleRead(BoardFunction code) {
    switch (code) {
    case BoardFunction::ReadSamplesBeforeTrigger:
    case BoardFunction::ReadSamplesFromTrigger:
    case BoardFunction::ReadPowerZoomFirst:
    case BoardFunction::ReadPowerZoomSecond:
        return true;
    default:
        return false;
    }
}

int ModelIdOf(const std::string& name) {
    std::string upper;
    // The cast matters: toupper is undefined for a negative char.
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return analyzer::ModelIdFromName(upper);
}

} // namespace

TrafficOptions SimBusSetting::Traffic() const {
    TrafficOptions options;
    options.kind = signals::BusKindOf(caps);
    options.pciX = caps.IsPciXMode();
    options.wide = bus.busWidth == 1;
    return options;
}

SimBoard::SimBoard(const SimBoardConfig& config, platform::Clock* time)
    : config(config), clock(time), rate(config.rate) {
    analyzer::BoardRecord record =
        analyzer::MakeBoardRecord(config.modelName, config.variant, config.bufferSizeK,
                                  config.firmwareTimes10, config.hardwareTimes10, config.serialNumber);
    memory.Write(kBoardRecordAddress, record.data(), record.size());
    memory.Write(kBusConfigAddress, config.busConfig.data(), config.busConfig.size());
    memory.Set(kBaudCodeAddress, analyzer::CommandSet::BaudCode(config.rate));
    bus.Configure(BusSetting().Traffic());
    bus.SetLoad(config.loadPercent);
}

SimBoard::~SimBoard() = default;

// Decodes what memory holds now, not config.busConfig, so a register the host has rewritten
// counts. FinishBlock calls this while Receive holds the lock, which works because the mutex is
// recursive.
SimBusSetting SimBoard::BusSetting() const {
    std::lock_guard guard(lock);
    SimBusSetting setting;
    setting.modelId = ModelIdOf(config.modelName);
    const analyzer::BusConfigRegister reg{memory.At(kBusConfigAddress), memory.At(kBusConfigAddress + 1)};
    setting.bus = analyzer::DecodeBusConfig(setting.modelId, reg);
    setting.caps =
        analyzer::BoardCapabilities(setting.modelId, false, setting.bus.busMode, setting.bus.busWidth);
    return setting;
}

// All codes are checked before any is registered, so a throw leaves the board unchanged. Add holds
// the lock around this call.
void SimBoard::AddFunction(std::unique_ptr<SimFunction> function) {
    const std::vector<BoardFunction> codes = function->Codes();
    for (BoardFunction code : codes)
        if (IsBoardCode(code) || byCode.count(code))
            throw std::logic_error("simulated board: function code " + std::to_string(analyzer::Code(code)) +
                                   " is answered already");
    for (BoardFunction code : codes)
        byCode[code] = function.get();
    for (const SimRegion& region : function->Regions())
        owners.push_back({region, function.get()});
    // byCode and owners keep plain pointers; moving the unique_ptr leaves the object where it is,
    // so they stay valid.
    functions.push_back(std::move(function));
}

void SimBoard::Receive(const std::uint8_t* data, std::size_t n, ReplySink& out) {
    std::lock_guard guard(lock);
    received.insert(received.end(), data, data + n);
    for (std::size_t i = 0; i < n; ++i)
        TakeByte(data[i], out);
}

void SimBoard::TakeByte(std::uint8_t byte, ReplySink& out) {
    // Block data comes first: inside a block, a byte equal to an opcode is still data.
    if (blockRemaining > 0) {
        block.push_back(byte);
        if (--blockRemaining == 0)
            FinishBlock(out);
        return;
    }
    // -1 means no opcode is held; an int keeps that apart from all byte values 0 to 255.
    if (opcode < 0) {
        opcode = byte;
        return;
    }
    const std::uint8_t op = static_cast<std::uint8_t>(opcode);
    opcode = -1;
    Frame(op, byte, out);
}

void SimBoard::Frame(std::uint8_t op, std::uint8_t operand, ReplySink& out) {
    // A command that starts with its address counts its silence below; any other starts here.
    if (std::exchange(silenceAtNextFrame, false) && static_cast<FrameOpcode>(op) != FrameOpcode::AddressLow &&
        silentCommands > 0) {
        silent = true;
        --silentCommands;
    }
    switch (static_cast<FrameOpcode>(op)) {
    case FrameOpcode::AddressLow:
        // Every command starts with the address-low frame.
        ++commandStarts;
        silent = silentCommands > 0;
        if (silent)
            --silentCommands;
        address = (address & 0xFFFF00) | operand;
        break;
    case FrameOpcode::AddressMiddle:
        address = (address & 0xFF00FF) | operand << 8;
        break;
    case FrameOpcode::AddressHigh:
        address = (address & 0x00FFFF) | operand << 16;
        break;
    case FrameOpcode::CountLow:
        count = (count & 0xFF00) | operand;
        break;
    case FrameOpcode::CountHigh:
        count = (count & 0x00FF) | operand << 8;
        break;
    case FrameOpcode::Execute:
        Function(static_cast<BoardFunction>(operand), out);
        return;
    default:
        return; // not a frame the board knows: no answer
    }
    Ack(out);
}

void SimBoard::Function(BoardFunction code, ReplySink& out) {
    functionsRun.push_back(code);
    Ack(out);
    const auto owner = byCode.find(code);
    SimFunction* function = owner == byCode.end() ? nullptr : owner->second;
    if (IsSampleRead(code)) {
        // Zero-filled, so the host gets the full length even when no function supplies samples.
        std::vector<std::uint8_t> records(records::kSampleBytes * static_cast<std::size_t>(count), 0);
        if (function)
            function->ReadSamples(code, address, count, records.data());
        Send(out, records);
        Ack(out);
        return;
    }
    switch (code) {
    case BoardFunction::ReadBlock:
        // Owners can bring their memory up to date here, before the bytes are fetched.
        TellBeforeRead(address, count);
        Send(out, memory.Read(address, count));
        Ack(out);
        return;
    case BoardFunction::ReadTargetMemory:
        Send(out, target.Read(address, count));
        Ack(out);
        return;
    case BoardFunction::WriteBlock:
    case BoardFunction::WriteTargetMemory:
    case BoardFunction::LoadFirmwareRecord:
        blockFunction = code;
        block.clear();
        blockRemaining = count;
        // With a count of 0 no data byte will come to trigger FinishBlock from TakeByte, so the
        // block ends at once.
        if (count == 0)
            FinishBlock(out);
        return;
    case BoardFunction::ApplyBaudRate:
        // The host must have written the baud code to memory first. The serial server compares
        // this rate with the line's for each later batch.
        rate = analyzer::CommandSet::RateOfBaudCode(memory.At(kBaudCodeAddress));
        return;
    default:
        break;
    }
    // Other codes get just the frame's acknowledgement, even when nobody claims them.
    if (function)
        function->Run(code);
}

void SimBoard::FinishBlock(ReplySink& out) {
    switch (blockFunction) {
    case BoardFunction::WriteBlock: {
        memory.Write(address, block.data(), block.size());
        const auto length = static_cast<std::uint32_t>(block.size());
        // The write above must come first, since BusSetting reads memory; owners are told last,
        // when the bus already has its new setting.
        if (SimRegion{kBusConfigAddress, 2}.Overlaps(address, length))
            bus.Configure(BusSetting().Traffic());
        TellAfterWrite(address, length);
        break;
    }
    case BoardFunction::WriteTargetMemory:
        target.Write(address, block.data(), block.size());
        break;
    case BoardFunction::LoadFirmwareRecord:
        firmware.push_back(block);
        break;
    default:
        break;
    }
    // This follows the frame's own acknowledgement: a 4-byte write is acknowledged at the execute
    // frame and again after the fourth byte.
    Ack(out);
}

// AddFunction stores a function's regions side by side, so remembering the last one told is enough
// to notify it once when several of its regions are hit. It receives the whole range, not just the
// overlap.
void SimBoard::TellBeforeRead(std::uint32_t at, std::uint32_t length) {
    SimFunction* last = nullptr;
    for (const Owner& owner : owners)
        if (owner.function != last && owner.region.Overlaps(at, length)) {
            owner.function->BeforeRead(at, length);
            last = owner.function;
        }
}

void SimBoard::TellAfterWrite(std::uint32_t at, std::uint32_t length) {
    SimFunction* last = nullptr;
    for (const Owner& owner : owners)
        if (owner.function != last && owner.region.Overlaps(at, length)) {
            owner.function->AfterWrite(at, length);
            last = owner.function;
        }
}

void SimBoard::Ack(ReplySink& out) {
    // A silent command leaves dropNext and wrongAck armed for a later answer.
    if (silent)
        return;
    if (dropNext) {
        dropNext = false;
        return;
    }
    const std::uint8_t byte = wrongAck ? '?' : analyzer::kAcknowledge;
    wrongAck = false;
    out.Acknowledge(byte);
}

void SimBoard::Send(ReplySink& out, const std::vector<std::uint8_t>& data) {
    // Empty data returns before dropNext is looked at, so it does not use up the drop.
    if (silent || data.empty())
        return;
    std::size_t skip = 0;
    if (dropNext) {
        dropNext = false;
        // Only the first byte is lost: a 4-byte answer goes out as 3.
        skip = 1;
    }
    out.Data(data.data() + skip, data.size() - skip);
}

std::uint32_t SimBoard::Rate() const {
    std::lock_guard guard(lock);
    return rate;
}

void SimBoard::DropNextReplyByte() {
    std::lock_guard guard(lock);
    dropNext = true;
}

void SimBoard::SendWrongAcknowledgement() {
    std::lock_guard guard(lock);
    wrongAck = true;
}

// Replaces any silence still pending; a command already under way is unaffected.
void SimBoard::StaySilentFor(int commands) {
    std::lock_guard guard(lock);
    silentCommands = commands;
}

void SimBoard::StaySilentFromNextFrame(int commands) {
    std::lock_guard guard(lock);
    silentCommands = commands;
    silenceAtNextFrame = true;
}

std::vector<std::uint8_t> SimBoard::ReceivedBytes() const {
    std::lock_guard guard(lock);
    return received;
}

void SimBoard::ClearReceivedBytes() {
    std::lock_guard guard(lock);
    received.clear();
}

// PtyBoardServer keeps an index into this log, so entries must only ever be appended.
std::vector<BoardFunction> SimBoard::Functions() const {
    std::lock_guard guard(lock);
    return functionsRun;
}

std::vector<std::vector<std::uint8_t>> SimBoard::FirmwareRecords() const {
    std::lock_guard guard(lock);
    return firmware;
}

int SimBoard::CommandStarts() const {
    std::lock_guard guard(lock);
    return commandStarts;
}

} // namespace sim
