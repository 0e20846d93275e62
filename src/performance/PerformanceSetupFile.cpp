#include "performance/PerformanceSetupFile.h"

#include "performance/PerformanceSetup.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "records/RecordFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace performance {

namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;

// The whole number after `at` in `line` (decimal, or hexadecimal with `hex`), or 0.
long long NumberAt(const std::string& line, std::size_t at, bool hex) {
    if (at >= line.size())
        return 0;
    const char* start = line.c_str() + at;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(start, &end, hex ? 16 : 10);
    return static_cast<long long>(value & 0xFFFFFFFFull);
}

// "Item3=5": the index between the key and "=", the value after it.
bool IndexedValue(const std::string& line, std::size_t key, std::size_t keyLength, bool hex, int& index,
                  std::uint32_t& value) {
    const std::size_t equals = line.find('=', key + keyLength);
    if (equals == std::string::npos)
        return false;
    const std::string number = line.substr(key + keyLength, equals - key - keyLength);
    char* end = nullptr;
    const long parsed = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || parsed < 0 || parsed >= PerformanceSetup::kItems)
        return false;
    index = static_cast<int>(parsed);
    value = static_cast<std::uint32_t>(NumberAt(line, equals + 1, hex));
    return true;
}

} // namespace

std::filesystem::path PerformanceSetupFile::PathOf(const std::string& name) const {
    return folder / (name + ".psu");
}

bool PerformanceSetupFile::Exists(const std::string& name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(name), error);
}

std::vector<std::string> PerformanceSetupFile::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".psu" && entry.is_regular_file(error))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool PerformanceSetupFile::Load(PerformanceSetup& setup, const std::string& name,
                                platform::MessageSink& messages) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in)
        return false;
    std::string text(kMaxFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    Parse(setup, text, messages);
    return true;
}

void PerformanceSetupFile::Parse(PerformanceSetup& setup, const std::string& text,
                                 platform::MessageSink& messages) {
    setup.pieChart = false;
    setup.grid = false;
    setup.updateInterval = PerformanceSetup::kDefaultInterval;
    setup.items = PerformanceSetup::DefaultItems();
    double version = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = 0;
        int index = 0;
        std::uint32_t value = 0;
        if ((at = line.find("Version=")) != std::string::npos) {
            version = std::strtod(line.c_str() + at + 8, nullptr);
        } else if (line.find("ChartType=") != std::string::npos) {
            setup.pieChart = line.find("Bar") == std::string::npos;
        } else if (line.find("Grid=") != std::string::npos) {
            setup.grid = line.find("Yes") != std::string::npos;
        } else if ((at = line.find("Item")) != std::string::npos) {
            if (IndexedValue(line, at, 4, false, index, value))
                setup.items[static_cast<std::size_t>(index)].type = value;
        } else if ((at = line.find("Cycle")) != std::string::npos) {
            if (IndexedValue(line, at, 5, false, index, value))
                setup.items[static_cast<std::size_t>(index)].cycle = value;
        } else if ((at = line.find("Color")) != std::string::npos) {
            if (IndexedValue(line, at, 5, true, index, value))
                setup.items[static_cast<std::size_t>(index)].color = value;
        } else if ((at = line.find("Style")) != std::string::npos) {
            if (IndexedValue(line, at, 5, false, index, value))
                setup.items[static_cast<std::size_t>(index)].lineStyle = value;
        }
    }
    if (version != kVersion)
        messages.Show(platform::Format(
            "Warning: Expected version number %f in performance setup file, found %f.", kVersion, version));
}

std::string PerformanceSetupFile::Text(const PerformanceSetup& setup) {
    std::string text = "// Performance Setup\n";
    text += platform::Format("Version=%.2f\n", kVersion);
    text += platform::Format("ChartType=%s\n", setup.pieChart ? "Pie" : "Bar");
    text += platform::Format("Grid=%s\n", setup.grid ? "Yes" : "No");
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        const PerformanceItem& item = setup.items[static_cast<std::size_t>(i)];
        text += platform::Format("Item%d=%d\n", i, static_cast<int>(item.type));
        text += platform::Format("Cycle%d=%d\n", i, static_cast<int>(item.cycle));
        text += platform::Format("Color%d=0x%08lx\n", i, static_cast<unsigned long>(item.color));
        text += platform::Format("Style%d=%d\n", i, static_cast<int>(item.lineStyle));
    }
    return text;
}

bool PerformanceSetupFile::Save(const PerformanceSetup& setup, const std::string& name,
                                platform::MessageSink& messages) const {
    const std::filesystem::path path = PathOf(name);
    // Written beside the old file and renamed over it, so a failed save keeps the old setup.
    records::RecordFileWriter writer;
    bool written = writer.Create(path);
    if (written) {
        // A setup file's lines end with a line feed alone, not the record files' CR LF.
        writer.WriteText(Text(setup));
        written = writer.Commit();
    }
    if (!written) {
        messages.Show(platform::Format("Error opening file %s to write setup.", path.string().c_str()));
        return false;
    }
    messages.Show("Saved performance setup.");
    return true;
}

SetupSaveCheck CheckSetupSave(const std::string& name, bool nameEdited, bool fileExists) {
    if (name.empty())
        return SetupSaveCheck::NeedsName;
    if (nameEdited && fileExists)
        return SetupSaveCheck::AskOverwrite;
    return SetupSaveCheck::Save;
}

} // namespace performance
