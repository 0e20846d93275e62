/*
 * Turns the 18-byte board record into identity fields and builds such a record from plain values,
 * so both directions must agree on every offset. The name fills bytes 0 to 7, the variant byte 8,
 * and the buffer size bytes 9 and 10, low byte first. Versions are stored times ten, and the
 * serial number as two BCD bytes, low pair first. Bytes 13 to 15 are ignored on reading and left
 * zero on building.
 */
#include "link/BoardIdentity.h"

#include "link/BoardModel.h"
#include "platform/Format.h"

#include <cctype>

namespace analyzer {

namespace {

// 48 becomes "4.8" and 105 becomes "10.5".
std::string VersionText(std::uint8_t timesTen) {
    return platform::Format("%d.%d", timesTen / 10, timesTen % 10);
}

int Bcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

std::uint8_t ToBcd(int value) {
    return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | value % 10);
}

} // namespace

void BoardIdentity::Parse(const BoardRecord& record) {
    std::string name;
    // A name of eight characters has no terminating zero, so the count must bound the loop as
    // well.
    for (size_t i = 0; i < 8 && record[i] != 0; ++i)
        name += static_cast<char>(record[i]);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();

    modelName = platform::Format("%s-%d", name.c_str(), record[8]);
    bufferSizeK = record[9] | record[10] << 8;
    firmwareVersion = VersionText(record[11]);
    hardwareVersion = VersionText(record[12]);
    // Nibbles are taken as they are, without checking for BCD digits.
    serialNumber = 100 * Bcd(record[17]) + Bcd(record[16]);

    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The variant is not part of the match.
    if (int id = ModelIdFromName(upper); id != kNotIdentified)
        modelId = id;
}

void BoardIdentity::SetDemoMode() {
    modelName = "Demo Mode";
    modelId = kDemoMode;
    bufferSizeK = 0;
    serialNumber = 0;
    firmwareVersion.clear();
    hardwareVersion.clear();
}

BoardRecord MakeBoardRecord(const std::string& name, int variant, int bufferSizeK, int firmwareTimes10,
                            int hardwareTimes10, int serialNumber) {
    BoardRecord record{};
    for (size_t i = 0; i < 8 && i < name.size(); ++i)
        record[i] = static_cast<std::uint8_t>(name[i]);
    record[8] = static_cast<std::uint8_t>(variant);
    record[9] = static_cast<std::uint8_t>(bufferSizeK & 0xFF);
    record[10] = static_cast<std::uint8_t>(bufferSizeK >> 8 & 0xFF);
    record[11] = static_cast<std::uint8_t>(firmwareTimes10);
    record[12] = static_cast<std::uint8_t>(hardwareTimes10);
    // 1234 is stored as 0x34 then 0x12; 12345 loses its leading digit and reads back as 2345.
    record[16] = ToBcd(serialNumber % 100);
    record[17] = ToBcd(serialNumber / 100 % 100);
    return record;
}

} // namespace analyzer
