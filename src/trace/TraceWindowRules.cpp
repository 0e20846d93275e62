/*
 * Supplies the strings, colours and list choices a trace window shows, without touching a widget.
 * Nothing is kept between calls, so the functions can be called in any order. SetupListEntries
 * alone goes to the disk; the index ChooseSetupEntry returns refers to the list it was given, so
 * both must be used together. The title functions build on each other: the document title is made
 * first and passed to the frame or window title.
 */
#include "trace/TraceWindowRules.h"

#include "platform/Format.h"
#include "trace/TraceSetupFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <system_error>

namespace trace {

namespace {

// tolower is undefined for negative values other than EOF, so bytes above 0x7F go through unsigned
// char first.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::vector<SetupListEntry> SetupListEntries(const std::filesystem::path& folder) {
    // "<New>" comes first so that index 0, the fallback of ChooseSetupEntry, exists even without a
    // folder.
    std::vector<SetupListEntry> entries{{"<New>", {}}};
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!folder.empty()) {
        // With `ec` in place of exceptions, a folder that cannot be opened leaves just "<New>".
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (Lower(it->path().extension().string()) == ".tsp" && it->is_regular_file(ec))
                files.push_back(it->path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the rows in the same places between
    // fills.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        entries.push_back({TraceSetupFile::ReadSetupName(file), file.string()});
    return entries;
}

int ChooseSetupEntry(const std::vector<SetupListEntry>& entries, const std::string& setupName) {
    const std::string wanted = Lower(setupName);
    // rfind with position 0 tests the beginning alone. The first match wins: "adc" among "<New>",
    // "ADC read" and "ADC write" gives 1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Lower(entries[i].name).rfind(wanted, 0) == 0)
            return static_cast<int>(i);
    return 0;
}

std::string SetupEntryText(const std::string& name, bool edited) {
    return edited ? name + " *" : name;
}

std::string TraceDocumentTitle(bool realTime, const std::string& path) {
    if (realTime)
        return "New";
    std::string name = std::filesystem::path(path).filename().string();
    // Only the last extension goes: "run.2.tra" becomes "run.2".
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string TraceFrameTitle(bool powerZoom, const std::string& documentTitle,
                            const std::string& description) {
    const char* kind = powerZoom ? "Power Zoom" : "Trace";
    if (description.empty())
        return platform::Format("%s - %s", kind, documentTitle.c_str());
    return platform::Format("%s - %s (%s)", kind, documentTitle.c_str(), description.c_str());
}

std::string TraceWindowTitle(TraceViewKind kind, const std::string& documentTitle,
                             const std::string& description) {
    if (kind == TraceViewKind::PowerZoom)
        return TraceFrameTitle(true, documentTitle, description);
    const char* view = kind == TraceViewKind::State ? "State" : "Waveform";
    if (description.empty())
        return platform::Format("Trace - %s (%s)", documentTitle.c_str(), view);
    return platform::Format("Trace - %s (%s) - %s", documentTitle.c_str(), view, description.c_str());
}

const char* CaptureStateWord(CaptureDisplayState state) {
    switch (state) {
    case CaptureDisplayState::Active:
        return "ACTIVE";
    case CaptureDisplayState::Reading:
        return "READING";
    case CaptureDisplayState::Saved:
        return "SAVED";
    case CaptureDisplayState::Idle:
        break;
    }
    return "IDLE";
}

std::uint32_t CaptureStateColor(CaptureDisplayState state) {
    switch (state) {
    case CaptureDisplayState::Active:
        // The low byte is red: Active is green, Reading 0xFFFF00 cyan, Saved 0x0080FF orange and
        // Idle 0x00FFFF yellow.
        return 0x00FF00;
    case CaptureDisplayState::Reading:
        return 0xFFFF00;
    case CaptureDisplayState::Saved:
        return 0x0080FF;
    case CaptureDisplayState::Idle:
        break;
    }
    return 0x00FFFF;
}

std::string CounterText(long value) {
    // Seven is a minimum: 42 gives "0000042", while 12345678 keeps its eight digits.
    return platform::Format("%07ld", value);
}

namespace {

int Percent(int part, int whole) {
    // The product needs 64 bits, as an int overflows beyond 21,474,836 samples. Division
    // truncates, so 1024 of 1025 is still 99, and an empty trace gives 0.
    return whole > 0 ? static_cast<int>(std::int64_t{part} * 100 / whole) : 0;
}

} // namespace

std::string ReadingProgressText(int loadedSamples, int sampleCount) {
    return platform::Format("%d%% of %d samples", Percent(loadedSamples, sampleCount), sampleCount);
}

std::string ReadingPromptText(int loadedSamples, int sampleCount) {
    return platform::Format("Reading the trace from the analyzer: %d of %d samples (%d%%)", loadedSamples,
                            sampleCount, Percent(loadedSamples, sampleCount));
}

std::string CapturePromptText(int level, long before, long after, bool triggered) {
    if (!triggered)
        return platform::Format("Capturing at level L%d, waiting for the trigger: %ld samples stored", level,
                                before);
    return platform::Format("Capturing, triggered: %ld samples before the trigger, %ld after", before, after);
}

} // namespace trace
