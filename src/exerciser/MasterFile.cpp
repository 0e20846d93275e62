#include "exerciser/MasterFile.h"

#include "exerciser/ExerciserText.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

#include <map>

namespace exerciser {

namespace {

using C = MasterChoices;

const std::vector<std::string> kKeywords{
    "AddressSpace",    "AddressSize",     "AddressStart",    "AddressEnd", "DataSize",   "DataCycle",
    "DataType",        "DataValue",       "DataFilename",    "AttrTag",    "AttrBusNum", "AttrDeviceNum",
    "AttrFunctionNum", "AddressModifier", "BusRequestLevel", "Command",    "Repeat"};

bool IsKeyword(const std::string& word) {
    for (const auto& keyword : kKeywords)
        if (keyword == word)
            return true;
    return false;
}

} // namespace

bool MasterFile::Write(const MasterCommand& command, const analyzer::BoardCapabilities& board,
                       const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kMasterFile);
    writer.WriteRecord({"AddressSpace", C::TextOf(C::AddressSpaces(board), command.addressSpace)});
    writer.WriteRecord({"AddressSize", C::TextOf(C::Sizes(), command.addressSize)});
    writer.WriteRecord({"AddressStart", Hex16(command.start)});
    writer.WriteRecord({"AddressEnd", Hex16(command.end)});
    writer.WriteRecord({"DataSize", C::TextOf(C::Sizes(), command.dataSize)});
    writer.WriteRecord({"DataCycle", C::TextOf(C::Cycles(), command.dataCycle)});
    writer.WriteRecord({"DataType", C::TextOf(C::DataTypes(), command.dataType)});
    writer.WriteRecord({"DataValue", Hex16(command.dataValue)});
    writer.WriteRecord({"DataFilename", command.dataFile});
    if (board.IsPciXMode()) {
        writer.WriteRecord({"AttrTag", Hex2(command.tag)});
        writer.WriteRecord({"AttrBusNum", Hex2(command.busNumber)});
        writer.WriteRecord({"AttrDeviceNum", Hex2(command.deviceNumber)});
        writer.WriteRecord({"AttrFunctionNum", Hex2(command.functionNumber)});
    }
    if (board.IsVmeFamily()) {
        writer.WriteRecord({"AddressModifier", Hex2(command.addressModifier)});
        writer.WriteRecord({"BusRequestLevel", Hex2(command.busRequestLevel)});
    }
    writer.WriteRecord({"Command", C::TextOf(C::AllCommands(), command.command)});
    writer.WriteRecord({"Repeat", command.repeat});
    return writer.Commit();
}

bool MasterFile::Read(const std::string& path, const analyzer::BoardCapabilities& board,
                      MasterCommand& command, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kMasterFile);
    if (!reader.Open(path, messages))
        return false;
    return Read(reader, board, command, messages);
}

bool MasterFile::Read(records::RecordFileReader& reader, const analyzer::BoardCapabilities& board,
                      MasterCommand& command, platform::MessageSink& messages) {
    std::map<std::string, std::string> text;
    std::vector<std::string> fields;
    while (reader.NextRecord(fields))
        if (fields.size() >= 2 && IsKeyword(fields[0]))
            text[fields[0]] = fields[1];
    if (!reader.CheckHeader(messages))
        return false;

    MasterCommand read = command;
    read.addressSpace = C::IndexOf(C::AddressSpaces(board), text["AddressSpace"]);
    read.addressSize = C::IndexOf(C::Sizes(), text["AddressSize"]);
    read.start = PairedHexValue(text["AddressStart"]);
    read.end = PairedHexValue(text["AddressEnd"]);
    read.dataSize = C::IndexOf(C::Sizes(), text["DataSize"]);
    read.dataCycle = C::IndexOf(C::Cycles(), text["DataCycle"]);
    read.dataType = C::IndexOf(C::DataTypes(), text["DataType"]);
    read.dataValue = PairedHexValue(text["DataValue"]);
    read.dataFile = text["DataFilename"];
    if (board.IsPciXMode()) {
        read.tag = HexNumber(text["AttrTag"]) & 0xFF;
        read.busNumber = HexNumber(text["AttrBusNum"]) & 0xFF;
        read.deviceNumber = HexNumber(text["AttrDeviceNum"]) & 0xFF;
        read.functionNumber = HexNumber(text["AttrFunctionNum"]) & 0xFF;
    }
    if (board.IsVmeFamily()) {
        read.addressModifier = HexNumber(text["AddressModifier"]) & 0xFF;
        read.busRequestLevel = static_cast<std::uint32_t>(HexNumber(text["BusRequestLevel"]));
    }
    const std::string& op = text["Command"];
    if (op == C::AllCommands().back() && !board.IsPciXMode())
        read.command = -1;
    else
        read.command = C::IndexOf(C::AllCommands(), op);
    read.repeat = text["Repeat"];
    command = read;
    return true;
}

} // namespace exerciser
