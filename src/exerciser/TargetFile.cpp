#include "exerciser/TargetFile.h"

#include "exerciser/ExerciserText.h"
#include "exerciser/MasterCommand.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

#include <algorithm>
#include <map>

namespace exerciser {

namespace {

const std::vector<std::string> kKeywords{"AddressSpace",    "AddressSize", "AddressStart", "AddressEnd",
                                         "AddressModifier", "DataSize",    "DataCycle",    "DataType",
                                         "DataValue",       "DataFilename"};

std::string TextOf(const std::vector<std::string>& list, int index) {
    return MasterChoices::TextOf(list, index);
}

} // namespace

bool TargetFile::Write(const TargetSetup& setup, const analyzer::BoardCapabilities& board,
                       const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kTargetFile);
    writer.WriteRecord({"AddressSpace", TextOf(TargetChoices::AddressSpaces(board), setup.addressSpace)});
    writer.WriteRecord({"AddressSize", TextOf(TargetChoices::WindowLengths(), setup.windowLength)});
    writer.WriteRecord({"AddressStart", Hex16(setup.targetStart)});
    writer.WriteRecord({"AddressEnd", Hex16(setup.targetEnd)});
    if (board.IsVmeFamily())
        writer.WriteRecord({"AddressModifier", Hex2(setup.addressModifier)});
    writer.WriteRecord({"DataSize", TextOf(MasterChoices::Sizes(), setup.dataSize)});
    writer.WriteRecord({"DataCycle", ""});
    writer.WriteRecord({"DataType", TextOf(TargetChoices::DataTypes(), setup.dataType)});
    writer.WriteRecord({"DataValue", Hex16(setup.dataValue)});
    writer.WriteRecord({"DataFilename", ""});
    return writer.Commit();
}

bool TargetFile::Read(const std::string& path, const analyzer::BoardCapabilities& board, TargetSetup& setup,
                      platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kTargetFile);
    if (!reader.Open(path, messages))
        return false;
    return Read(reader, board, setup, messages);
}

bool TargetFile::Read(records::RecordFileReader& reader, const analyzer::BoardCapabilities& board,
                      TargetSetup& setup, platform::MessageSink& messages) {
    std::map<std::string, std::string> text;
    std::vector<std::string> fields;
    while (reader.NextRecord(fields))
        if (fields.size() >= 2 && std::find(kKeywords.begin(), kKeywords.end(), fields[0]) != kKeywords.end())
            text[fields[0]] = fields[1];
    if (!reader.CheckHeader(messages))
        return false;

    TargetSetup read = setup;
    const std::string& space = text["AddressSpace"];
    read.addressSpace = space == "I/O" ? 1 : space == "Config" ? 2 : 0;
    read.windowLength = MasterChoices::IndexOf(TargetChoices::WindowLengths(), text["AddressSize"]);
    read.targetStart = PairedHexValue(text["AddressStart"]);
    read.targetEnd = PairedHexValue(text["AddressEnd"]);
    read.dataSize = MasterChoices::IndexOf(MasterChoices::Sizes(), text["DataSize"]);
    read.dataType = text["DataType"] == "File" ? 1 : 0;
    read.dataValue = PairedHexValue(text["DataValue"]);
    if (board.IsVmeFamily())
        read.addressModifier = HexNumber(text["AddressModifier"]) & 0xFF;
    setup = read;
    return true;
}

} // namespace exerciser
