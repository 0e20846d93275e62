// The performance file of CPerformanceDoc: its header records, the eight item records and one line per
// ring position of the store, and the CSV export of the readings.

#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceNames.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace performance {

namespace {

constexpr int kMaxInterval = 600000;

std::string Hex64(std::uint64_t value) {
    std::string text;
    for (int b = 7; b >= 0; --b)
        text += platform::Format("%02x", static_cast<unsigned>((value >> (8 * b)) & 0xFF));
    return text;
}

// Pairs of hexadecimal digits from the most significant byte down; a missing pair gives 0.
std::uint64_t ParseHex64(const std::string& text) {
    std::uint64_t value = 0;
    for (int b = 0; b < 8; ++b) {
        const std::size_t at = static_cast<std::size_t>(2 * b);
        const std::string pair = at < text.size() ? text.substr(at, 2) : "";
        const std::uint64_t byte = std::strtoul(pair.c_str(), nullptr, 16) & 0xFF;
        value |= byte << (8 * (7 - b));
    }
    return value;
}

long long ParseInt(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::int32_t ClampInt32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

std::unique_ptr<CPerformanceDoc> CPerformanceDoc::Read(const std::string& path,
                                                       const analyzer::BoardCapabilities& board,
                                                       platform::MessageSink& messages) {
    auto doc = std::make_unique<CPerformanceDoc>(board);
    if (!doc->ReadFile(path, messages))
        return nullptr;
    doc->SetPath(path);
    doc->SetModified(false);
    return doc;
}

bool CPerformanceDoc::ReadFile(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kPerformanceFile);
    if (!reader.Open(path, messages))
        return false;
    return ReadRecords(reader, messages);
}

bool CPerformanceDoc::ReadBytes(const std::string& bytes, platform::MessageSink& messages) {
    records::RecordFileReader reader(records::kPerformanceFile);
    reader.OpenBytes(bytes);
    return ReadRecords(reader, messages);
}

bool CPerformanceDoc::ReadRecords(records::RecordFileReader& reader, platform::MessageSink& messages) {
    ResetSetup();
    std::vector<std::string> fields;
    bool inResults = false;
    long long count = 0;
    long long nextIndex = 0;
    bool wrapped = false;
    while (reader.NextRecord(fields)) {
        if (fields.size() < 2)
            continue;
        const std::string& key = fields[0];
        if (inResults) {
            if (fields.size() < 9)
                continue;
            const long long r = ParseInt(fields[0]);
            if (r < 0 || r >= PerformanceResults::kRingSize)
                continue;
            PerformanceResults::Reading values{};
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = ClampInt32(ParseInt(fields[i + 1]));
            results.SetPosition(static_cast<std::int32_t>(r), values);
        } else if (key == "Type") {
            const int kind = PerformanceNames::ChartKindOf(fields[1]);
            if (kind >= 0)
                setup.chartKind = kind;
        } else if (key == "SetupName") {
            setup.setupName = fields[1];
        } else if (key == "UpdateInterval") {
            const long long ms = ParseInt(fields[1]);
            // A period the timer cannot run keeps the default.
            if (ms >= 1 && ms <= kMaxInterval)
                setup.updateInterval = static_cast<int>(ms);
        } else if (key == "ChartType") {
            setup.pieChart = fields[1] == "Pie";
        } else if (key == "Grid") {
            setup.grid = fields[1] == "On";
        } else if (key == "Number of Results") {
            count = std::clamp<long long>(ParseInt(fields[1]), 0, INT_MAX);
        } else if (key == "Next Result Index") {
            nextIndex = ParseInt(fields[1]);
        } else if (key == "Wrapped") {
            wrapped = ParseInt(fields[1]) != 0;
        } else if (key == "Performance Item" && fields[1] != "Index") {
            if (fields.size() < 8)
                continue;
            const long long item = ParseInt(fields[1]) - 1;
            if (item < 0 || item >= PerformanceSetup::kItems)
                continue;
            PerformanceItem& it = setup.items[static_cast<std::size_t>(item)];
            const int type = PerformanceNames::TypeIndex(setup.chartKind, fields[2]);
            if (type >= 0)
                it.type = static_cast<std::uint32_t>(type);
            const int cycle = PerformanceNames::CycleIndex(board, fields[3]);
            if (cycle >= 0)
                it.cycle = static_cast<std::uint32_t>(cycle);
            it.lowAddress = ParseHex64(fields[4]);
            it.highAddress = ParseHex64(fields[5]);
            it.color = static_cast<std::uint32_t>(std::strtoul(fields[6].c_str(), nullptr, 16));
            it.lineStyle = static_cast<std::uint32_t>(ParseInt(fields[7]));
        } else if (key == "Results") {
            inResults = true;
        }
    }
    results.SetCounters(count, static_cast<std::int32_t>(std::clamp<long long>(nextIndex, 0, INT_MAX)),
                        wrapped);
    const bool valid = reader.CheckHeader(messages);
    UpdateAllViews(nullptr, PerformanceHint::Full);
    return valid;
}

bool CPerformanceDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    writer.WriteHeader(records::kPerformanceFile);
    writer.WriteRecord({"Type", PerformanceNames::ChartKindName(setup.chartKind)});
    writer.WriteRecord({"SetupName", setup.setupName});
    writer.WriteRecord({"UpdateInterval", std::to_string(setup.updateInterval)});
    writer.WriteRecord({"ChartType", setup.pieChart ? "Pie" : "Bar"});
    writer.WriteRecord({"Grid", setup.grid ? "On" : "Off"});
    const std::int64_t count = results.ResultCount();
    writer.WriteRecord({"Number of Results", std::to_string(count)});
    writer.WriteRecord({"Next Result Index", std::to_string(results.NextResultIndex())});
    writer.WriteRecord({"Wrapped", results.Wrapped() ? "1" : "0"});
    writer.WriteLine("");
    writer.WriteLine("\"Performance Item\",\"Index\",\"Type\",\"Cycle\",\"Low Address\",\"High Address\","
                     "\"Color\",\"Line Style\"");
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        const PerformanceItem& it = setup.items[static_cast<std::size_t>(i)];
        writer.WriteRecord({"Performance Item", std::to_string(i + 1),
                            PerformanceNames::TypeName(setup.chartKind, static_cast<int>(it.type)),
                            PerformanceNames::CycleName(board, static_cast<int>(it.cycle)),
                            Hex64(it.lowAddress), Hex64(it.highAddress), platform::Format("%08x", it.color),
                            std::to_string(static_cast<int>(it.lineStyle))});
    }
    writer.WriteLine("");
    writer.WriteLine("\"Results\",\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\"");
    const std::int64_t lines = std::min<std::int64_t>(count, PerformanceResults::kRingSize);
    std::string line;
    for (std::int32_t r = 0; r < lines; ++r) {
        const PerformanceResults::Reading values = results.AtPosition(r);
        line = std::to_string(r);
        for (std::int32_t v : values) {
            line += ", ";
            line += std::to_string(v);
        }
        writer.WriteLine(line);
    }
    if (!writer.Commit())
        return false;
    SetPath(path);
    SetModified(false);
    return true;
}

bool CPerformanceDoc::ExportCsv(const std::string& path, platform::MessageSink& messages) const {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    std::string header = "Reading,Time (ms)";
    std::vector<int> measured;
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        if (!setup.items[static_cast<std::size_t>(i)].Measured())
            continue;
        measured.push_back(i);
        header += platform::Format(",\"%c%s\"", 'A' + i, ItemLabel(i).c_str());
    }
    writer.WriteLine(header);
    const std::int64_t count = results.ResultCount();
    for (std::int64_t n = FirstHeldReading(); n < count; ++n) {
        std::string line = platform::Format("%lld,%lld", static_cast<long long>(n),
                                            static_cast<long long>(n * setup.updateInterval));
        for (int i : measured)
            line += platform::Format(",%d", results.GetReading(i, n));
        writer.WriteLine(line);
    }
    return writer.Commit();
}

} // namespace performance
