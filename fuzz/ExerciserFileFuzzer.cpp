// Feeds arbitrary bytes to the master and target file readers on each kind of board, and to the data
// file rule: they must never crash, and what they give must be usable by a run as it stands (every
// choice an entry of its list or none, blocks of their fixed lengths, a range that cuts).
#include "exerciser/DataFile.h"
#include "exerciser/ExerciserText.h"
#include "exerciser/MasterBlocks.h"
#include "exerciser/MasterFile.h"
#include "exerciser/TargetFile.h"
#include "exerciser/TransferRange.h"
#include "platform/RecordingMessageSink.h"
#include "records/RecordFileReader.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace exerciser;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool InList(int index, std::size_t size) {
    return index >= -1 && index < static_cast<int>(size);
}

void UseMaster(const std::string& bytes, const analyzer::BoardCapabilities& board) {
    platform::RecordingMessageSink sink;
    records::RecordFileReader reader(records::kMasterFile);
    reader.OpenBytes(bytes);
    MasterCommand command;
    if (!MasterFile::Read(reader, board, command, sink))
        return;
    Check(InList(command.command, MasterChoices::AllCommands().size()));
    Check(InList(command.addressSpace, 3) && InList(command.addressSize, 4) && InList(command.dataSize, 4));
    Check(InList(command.dataCycle, 2) && InList(command.dataType, 3));
    Check(MasterSetupBlock(command, board, 32, ValueData(command.dataValue)).size() == kMasterSetupBytes);
    Check(MasterAttributeBlock(command).size() == kMasterAttributeBytes);
    Check(RepeatCount(command.repeat) >= 1);
    if (auto length = NextTransferLength(command.start, command.end, kMasterTransferLimit))
        Check(*length >= 1 && *length <= kMasterTransferLimit);
    Check(ValueFieldText(command.start, 64).size() == 17);
}

void UseTarget(const std::string& bytes, const analyzer::BoardCapabilities& board) {
    platform::RecordingMessageSink sink;
    records::RecordFileReader reader(records::kTargetFile);
    reader.OpenBytes(bytes);
    TargetSetup setup;
    if (!TargetFile::Read(reader, board, setup, sink))
        return;
    Check(setup.windowLength >= 0 && setup.windowLength <= 24);
    Check(setup.addressSpace >= 0 && setup.addressSpace <= 2 && InList(setup.dataSize, 4));
    Check(TargetSetupBlock(setup, board).size() == kTargetSetupBytes);
    Check(TargetDataHeader(setup).size() == kTargetHeaderBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const analyzer::BoardCapabilities boards[] = {
        {2, false, 0, 32}, {2, false, 1, 64}, {5, false, 2, 32}, {13, false, 9, 32}};
    for (const auto& board : boards) {
        UseMaster(bytes, board);
        UseTarget(bytes, board);
    }
    std::size_t digits = 0;
    for (const char c : bytes)
        digits += std::isxdigit(static_cast<unsigned char>(c)) != 0;
    Check(DataFile::Parse(bytes).size() <= digits);
    return 0;
}
