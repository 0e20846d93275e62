#include "ScanCommand.h"

#include "BoardConnection.h"
#include "config/ConfigScan.h"
#include "config/PciIdDatabase.h"
#include "platform/Format.h"

#include <algorithm>
#include <cstdio>

namespace cli {

namespace {

// Takes a flag (an option without a value) out of `args`; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto before = args.size();
    std::erase(args, flag);
    return args.size() != before;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c < 0x20)
            out += platform::Format("\\u%04x", c);
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// The items of `lines` that say "Yes", and the DEVSEL timing by name.
std::string SetItems(const std::vector<config::BitLine>& lines) {
    std::string text;
    for (const config::BitLine& line : lines) {
        std::string item;
        if (line.value == "Yes")
            item = line.name;
        else if (line.name == "DEVSEL Timing" && !line.value.empty())
            item = line.name + " " + line.value;
        if (!item.empty())
            text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

std::string JsonBits(const std::vector<config::BitLine>& lines) {
    std::string text = "{";
    for (const config::BitLine& line : lines)
        text += (text.size() > 1 ? ", " : "") + JsonText(line.name) + ": " + JsonText(line.value);
    return text + "}";
}

std::string JsonDevice(const config::ConfigDeviceRecord& record, const config::PciIdDatabase& database,
                       bool verbose) {
    const config::DeviceNames names = config::NamesOf(record, database);
    std::string text =
        "{\"location\": " + JsonText(config::DeviceLocation::FromAddress(record.Address()).Text());
    text += platform::Format(", \"classCode\": \"%06x\"", record.ClassCode());
    text += ", \"className\": " + JsonText(names.className);
    text += platform::Format(", \"vendorId\": \"%04x\"", record.VendorId());
    text += ", \"vendorName\": " + JsonText(names.vendorName);
    text += platform::Format(", \"deviceId\": \"%04x\"", record.DeviceId());
    text += ", \"deviceName\": " + JsonText(names.deviceName);
    text += platform::Format(", \"revision\": \"%02x\"", record.Revision());
    text += ", \"interfaceName\": " + JsonText(names.interfaceName);
    text +=
        platform::Format(", \"command\": \"%04x\", \"status\": \"%04x\"", record.Command(), record.Status());
    if (verbose)
        text += ", \"commandBits\": " + JsonBits(record.CommandLines()) +
                ", \"statusBits\": " + JsonBits(record.StatusLines());
    return text + "}";
}

} // namespace

int RunScan(std::vector<std::string> args) {
    const bool verbose = TakeFlag(args, "-v");
    const bool json = TakeFlag(args, "--json");
    CliArguments options;
    std::string error;
    std::vector<std::string> known = BoardConnection::Options();
    known.push_back("--pci-ids");
    BoardConnection board;
    if (!options.Parse(args, known, error) || !board.Prepare(options, error)) {
        std::fprintf(stderr, "quillon-cli scan: %s\n", error.c_str());
        return 2;
    }
    config::PciIdDatabase database;
    if (!database.Load(options.Get("--pci-ids", config::PciIdDatabase::kSystemPath), error))
        std::fprintf(stderr, "quillon-cli scan: %s\n", error.c_str());
    if (!board.Connect("scan"))
        return 1;

    config::ConfigScan scan(board.Link(), board.Clock(), board.Waiter(), board.Messages());
    config::ConfigDeviceRecord record;
    std::vector<std::string> lines;
    for (auto outcome = scan.Run(config::ScanControl::First, record); outcome.found;
         outcome = scan.Run(config::ScanControl::Next, record)) {
        if (json) {
            lines.push_back(JsonDevice(record, database, verbose));
            continue;
        }
        std::printf("%s\n", config::LspciLine(record, database).c_str());
        if (verbose) {
            std::printf("\tCommand %04x: %s\n", record.Command(), SetItems(record.CommandLines()).c_str());
            std::printf("\tStatus %04x: %s\n", record.Status(), SetItems(record.StatusLines()).c_str());
        }
    }
    if (json) {
        std::printf("[");
        for (std::size_t i = 0; i < lines.size(); ++i)
            std::printf("%s\n  %s", i ? "," : "", lines[i].c_str());
        std::printf("%s]\n", lines.empty() ? "" : "\n");
    }
    board.Link().Close();
    return 0;
}

} // namespace cli
