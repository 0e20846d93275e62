#include "sim/SimBoard.h"

#include "link/BoardIdentity.h"
#include "link/CommandSet.h"
#include "sim/ReplySink.h"

namespace sim {

namespace {
constexpr std::uint8_t kAck = '*';
}

SimBoard::SimBoard(const SimBoardConfig& config) : config(config), rate(config.rate) {
    analyzer::BoardRecord record =
        analyzer::MakeBoardRecord(config.modelName, config.variant, config.bufferSizeK,
                                  config.firmwareTimes10, config.hardwareTimes10, config.serialNumber);
    memory.Write(kBoardRecordAddress, record.data(), record.size());
    memory.Write(kBusConfigAddress, config.busConfig.data(), config.busConfig.size());
    memory.Set(kBaudCodeAddress, analyzer::CommandSet::BaudCode(config.rate));
}

void SimBoard::Receive(const std::uint8_t* data, std::size_t n, ReplySink& out) {
    std::lock_guard guard(lock);
    received.insert(received.end(), data, data + n);
    for (std::size_t i = 0; i < n; ++i)
        TakeByte(data[i], out);
}

void SimBoard::TakeByte(std::uint8_t byte, ReplySink& out) {
    if (blockRemaining > 0) {
        block.push_back(byte);
        if (--blockRemaining == 0)
            FinishBlock(out);
        return;
    }
    if (opcode < 0) {
        opcode = byte;
        return;
    }
    const std::uint8_t op = static_cast<std::uint8_t>(opcode);
    opcode = -1;
    Frame(op, byte, out);
}

void SimBoard::Frame(std::uint8_t op, std::uint8_t operand, ReplySink& out) {
    switch (op) {
    case 4:
        // Every command starts with the address-low frame.
        ++commandStarts;
        silent = silentCommands > 0;
        if (silent)
            --silentCommands;
        address = (address & 0xFFFF00) | operand;
        break;
    case 6:
        address = (address & 0xFF00FF) | operand << 8;
        break;
    case 8:
        address = (address & 0x00FFFF) | operand << 16;
        break;
    case 10:
        count = (count & 0xFF00) | operand;
        break;
    case 12:
        count = (count & 0x00FF) | operand << 8;
        break;
    case 2:
        Function(operand, out);
        return;
    default:
        return; // not a frame the board knows: no answer
    }
    Ack(out);
}

void SimBoard::Function(std::uint8_t function, ReplySink& out) {
    functions.push_back(function);
    Ack(out);
    switch (function) {
    case 1:
        if (readHook)
            readHook(*this, address, count);
        Send(out, memory.Read(address, count));
        Ack(out);
        return;
    case 3:
    case 5:
    case 35:
    case 36: {
        std::vector<std::uint8_t> records(18 * static_cast<std::size_t>(count), 0);
        if (sampleReader)
            sampleReader(function, address, count, records.data());
        Send(out, records);
        Ack(out);
        return;
    }
    case 9:
        Send(out, target.Read(address, count));
        Ack(out);
        return;
    case 2:
    case 10:
    case 30:
        blockFunction = function;
        block.clear();
        blockRemaining = count;
        if (count == 0)
            FinishBlock(out);
        return;
    case 29:
        rate = analyzer::CommandSet::RateOfBaudCode(memory.At(kBaudCodeAddress));
        break;
    default:
        break;
    }
    if (auto it = handlers.find(function); it != handlers.end())
        it->second(*this, function);
}

void SimBoard::FinishBlock(ReplySink& out) {
    switch (blockFunction) {
    case 2:
        memory.Write(address, block.data(), block.size());
        if (writeHook)
            writeHook(*this, address, static_cast<std::uint32_t>(block.size()));
        break;
    case 10:
        target.Write(address, block.data(), block.size());
        break;
    case 30:
        firmware.push_back(block);
        break;
    default:
        break;
    }
    Ack(out);
}

void SimBoard::Ack(ReplySink& out) {
    if (silent)
        return;
    if (dropNext) {
        dropNext = false;
        return;
    }
    const std::uint8_t byte = wrongAck ? '?' : kAck;
    wrongAck = false;
    out.Acknowledge(byte);
}

void SimBoard::Send(ReplySink& out, const std::vector<std::uint8_t>& data) {
    if (silent || data.empty())
        return;
    std::size_t skip = 0;
    if (dropNext) {
        dropNext = false;
        skip = 1;
    }
    out.Data(data.data() + skip, data.size() - skip);
}

std::uint32_t SimBoard::Rate() const {
    std::lock_guard guard(lock);
    return rate;
}

void SimBoard::SetFunctionHandler(std::uint8_t function, FunctionHandler handler) {
    std::lock_guard guard(lock);
    handlers[function] = std::move(handler);
}

void SimBoard::SetSampleReader(SampleReader reader) {
    std::lock_guard guard(lock);
    sampleReader = std::move(reader);
}

void SimBoard::SetReadHook(ReadHook hook) {
    std::lock_guard guard(lock);
    readHook = std::move(hook);
}

void SimBoard::SetWriteHook(WriteHook hook) {
    std::lock_guard guard(lock);
    writeHook = std::move(hook);
}

void SimBoard::DropNextReplyByte() {
    std::lock_guard guard(lock);
    dropNext = true;
}

void SimBoard::SendWrongAcknowledgement() {
    std::lock_guard guard(lock);
    wrongAck = true;
}

void SimBoard::StaySilentFor(int commands) {
    std::lock_guard guard(lock);
    silentCommands = commands;
}

std::vector<std::uint8_t> SimBoard::ReceivedBytes() const {
    std::lock_guard guard(lock);
    return received;
}

void SimBoard::ClearReceivedBytes() {
    std::lock_guard guard(lock);
    received.clear();
}

std::vector<std::uint8_t> SimBoard::Functions() const {
    std::lock_guard guard(lock);
    return functions;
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
