#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trace {

// The texts and choices of a trace window that do not draw: its title, the setup list and the
// enabling of the trace commands.
struct SetupListEntry {
    std::string name;
    std::string path; // empty for "<New>"
};

// "<New>" followed by the Name of every *.tsp file of `folder`, in name order of the files.
std::vector<SetupListEntry> SetupListEntries(const std::filesystem::path& folder);
// The entry whose name begins with `setupName` (case-blind); 0 ("<New>") when none does.
int ChooseSetupEntry(const std::vector<SetupListEntry>& entries, const std::string& setupName);
// The list's text of an entry: its name, with " *" while the setup was edited since it was loaded.
std::string SetupEntryText(const std::string& name, bool edited);

// What a trace window shows of its document: the waveform, the state listing, or the power zoom
// capture (always as a waveform).
enum class TraceViewKind { Waveform, State, PowerZoom };

// "New" for the real-time document, else the file name without folder and extension.
std::string TraceDocumentTitle(bool realTime, const std::string& path);
// "Trace - New" or "Power Zoom - x (description)": the document as the save question names it.
std::string TraceFrameTitle(bool powerZoom, const std::string& documentTitle, const std::string& description);
// The window's title: the document's, with the display a trace window shows, so that the listing and
// the waveform of one trace can be told apart: "Trace - New (State)", "Trace - x (Waveform) - description".
// A power zoom window's kind word says what it shows already.
std::string TraceWindowTitle(TraceViewKind kind, const std::string& documentTitle,
                             const std::string& description);

// The word and colour (0x00BBGGRR) of the frame's state picture.
enum class CaptureDisplayState { Idle, Active, Reading, Saved };
const char* CaptureStateWord(CaptureDisplayState state);
std::uint32_t CaptureStateColor(CaptureDisplayState state);
// The counters' text: seven digits with leading zeros.
std::string CounterText(long value);

// The trace bar's progress while the samples are read: "37% of 1025 samples".
std::string ReadingProgressText(int loadedSamples, int sampleCount);
// What the main status bar says while the samples are read, and while the capture runs (at the 1-based
// `level`, with the analyzer's counts).
std::string ReadingPromptText(int loadedSamples, int sampleCount);
std::string CapturePromptText(int level, long before, long after, bool triggered);

} // namespace trace
