#pragma once

#include "display/GraphScale.h"
#include "link/BoardCapabilities.h"
#include "performance/PerformanceResults.h"
#include "performance/PerformanceSetup.h"
#include "platform/Document.h"

#include <memory>
#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
}

namespace performance {

// What changed in a performance document: the setup (labels and colours; a new chart kind or file
// makes a full update), or everything.
enum class PerformanceHint { Full, Setup };
struct PerformanceChange {};

// The window texts of a chart kind and the scale both graphs get.
struct ChartLook {
    std::string title;
    display::GraphScale scale;
};

// A performance document: the setup of up to eight measured items and the readings of its runs, and
// the performance file (".per") that holds both. Readings are appended by the measurement's thread and
// read by the windows, through the store's own lock.
class CPerformanceDoc : public platform::DocumentOf<PerformanceHint, PerformanceChange> {
public:
    // `board` names the cycle types in files and lists.
    explicit CPerformanceDoc(const analyzer::BoardCapabilities& board = {});

    const PerformanceSetup& Setup() const { return setup; }
    // Takes a setup from the dialog: marks the document changed and updates the views.
    void ApplySetup(const PerformanceSetup& edited);
    void SetSetupName(const std::string& name) { setup.setupName = name; }
    // File New of a chart: the kind and its item types, then a full update.
    void SetChartKind(int kind);
    // A fresh setup and no readings.
    void ResetSetup();

    PerformanceResults& Results() { return results; }
    const PerformanceResults& Results() const { return results; }
    const analyzer::BoardCapabilities& Board() const { return board; }

    static ChartLook LookOf(int chartKind);
    // The label of an item's row: empty for "None", else " " type name " : " cycle name.
    std::string ItemLabel(int item) const;

    // The performance file. Read gives the document, or null when the file cannot be opened or is not a
    // performance file of version 1.0 (its message has been shown).
    static std::unique_ptr<CPerformanceDoc>
    Read(const std::string& path, const analyzer::BoardCapabilities& board, platform::MessageSink& messages);
    // Reads the file into this document (after a fresh setup and an empty store); false when it could
    // not be opened or its header is wrong (the message shown; what was read stays).
    bool ReadFile(const std::string& path, platform::MessageSink& messages);
    bool ReadBytes(const std::string& bytes, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;
    // The readings the store holds as CSV: reading number, time in ms, one column per measured item.
    bool ExportCsv(const std::string& path, platform::MessageSink& messages) const;

    // The first reading the store still holds.
    std::int64_t FirstHeldReading() const;

private:
    bool ReadRecords(records::RecordFileReader& reader, platform::MessageSink& messages);

    PerformanceSetup setup;
    PerformanceResults results;
    analyzer::BoardCapabilities board;
};

} // namespace performance
