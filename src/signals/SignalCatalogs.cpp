/*
 * Builds the bus signal and decoded signal catalogs from the tables of one bus kind, lays colours
 * from files over the table colours, and answers lookups on the result. A board is first reduced
 * to its bus kind, so the builds share one path that empties and refills both vectors. The folder
 * kept by the last build decides whether a later recolouring also goes to a file. Lookups return
 * pointers into the vectors, which do not outlive the next build.
 */
#include "signals/SignalCatalogs.h"

#include "link/BoardCapabilities.h"
#include "platform/DataFolders.h"
#include "records/SampleRecord.h"
#include "signals/CatalogTables.h"
#include "signals/ColourFile.h"

#include <algorithm>

namespace signals {

void SignalCatalogs::BuildCatalogs(const analyzer::BoardCapabilities& board, const std::string& folder) {
    BuildCatalogs(BusKindOf(board), folder);
}

void SignalCatalogs::BuildCatalogs(const analyzer::BoardCapabilities& board,
                                   const platform::DataFolders& folders) {
    // Runs first and without a folder: the shared build overwrites colourFolder, and here the
    // colour files must come from the folder search instead.
    BuildCatalogs(BusKindOf(board));
    colourFolder = folders.WorkingDirectory().string();
    if (colourFolder.empty())
        return;
    if (const std::filesystem::path bus = folders.FindDataFile(kBusSignalColourFile); !bus.empty())
        ReadColourFile(busSignals, bus);
    if (const std::filesystem::path decoded = folders.FindDataFile(kDecodedSignalColourFile);
        !decoded.empty())
        ReadColourFile(decodedSignals, decoded);
}

void SignalCatalogs::BuildCatalogs(BusKind busKind, const std::string& folder) {
    kind = busKind;
    busSignals.clear();
    decodedSignals.clear();

    for (const BusSignalText& text : TablesOf(kind).busSignals) {
        BusSignal signal;
        signal.name = text.name;
        // A range given as 31 to 0 becomes lowBit 0 and highBit 31 with reversed set, so lowBit
        // never exceeds highBit and the direction is kept.
        signal.lowBit = std::min(text.firstBit, text.lastBit);
        signal.highBit = std::max(text.firstBit, text.lastBit);
        signal.reversed = text.firstBit > text.lastBit;
        signal.sampleBit = text.sampleBit;
        signal.colour = text.colour;
        signal.show = text.show;
        busSignals.push_back(std::move(signal));
    }

    // A record without bits opens an entry; the records with bits that follow are its patterns.
    for (const DecodeRecord& record : DecodeRecordsOf(kind)) {
        if (record.StartsEntry()) {
            DecodedSignal entry;
            entry.name = record.name;
            entry.decodeKind = record.decodeKind;
            entry.colour = record.colour;
            entry.show = record.show;
            entry.anchor = record.anchor;
            entry.applicability = record.applicability;
            decodedSignals.push_back(std::move(entry));
            continue;
        }
        // Patterns ahead of the first entry have no owner and are dropped; back() below needs a
        // non-empty vector.
        if (decodedSignals.empty())
            continue;
        DecodePattern pattern;
        pattern.name = record.name;
        pattern.exclusion = record.exclusion;
        // Value i belongs to sample bit bits[i]. The walk ends at the shorter list or at the end
        // marker, and a bit number beyond the sample record is skipped, not written.
        for (std::size_t i = 0; i < record.values.size() && i < record.bits.size(); ++i) {
            const std::uint32_t bit = record.bits[i];
            if (bit == kEndOfBits)
                break;
            if (bit < static_cast<std::uint32_t>(records::kSampleBits))
                pattern.bits[bit] = record.values[i];
        }
        // Table order is kept because SignalDecoder returns the first match and derives its codes
        // from the position.
        decodedSignals.back().patterns.push_back(std::move(pattern));
    }
    for (DecodedSignal& entry : decodedSignals) {
        std::size_t width = 0;
        for (const DecodePattern& pattern : entry.patterns)
            width = std::max(width, pattern.name.size());
        // The check messages are long; their column keeps a fixed width and the listing cuts the text.
        entry.valueWidth = entry.name == "VIGILOR" ? 20 : static_cast<int>(width);
    }

    colourFolder = folder;
    if (!colourFolder.empty()) {
        ReadColourFile(busSignals, ColourFilePath(colourFolder, kBusSignalColourFile));
        ReadColourFile(decodedSignals, ColourFilePath(colourFolder, kDecodedSignalColourFile));
    }
}

const BusSignal* SignalCatalogs::FindBusSignalForBit(int bit) const {
    for (const BusSignal& signal : busSignals) {
        if (signal.HoldsSampleBit(bit))
            return &signal;
    }
    return nullptr;
}

const DecodedSignal* SignalCatalogs::FindDecodedSignal(const std::string& name) const {
    for (const DecodedSignal& entry : decodedSignals) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

const BusSignal* SignalCatalogs::FindBusSignal(const std::string& name) const {
    for (const BusSignal& signal : busSignals) {
        if (signal.name == name)
            return &signal;
    }
    return nullptr;
}

bool SignalCatalogs::SetBusSignalColour(const std::string& name, std::uint32_t colour) {
    // Without a folder only the catalog in memory changes. The result is true even for an unknown
    // name, since it reports on file writing and none was attempted.
    if (colourFolder.empty()) {
        for (BusSignal& signal : busSignals) {
            if (signal.name == name) {
                signal.colour = colour;
                break;
            }
        }
        return true;
    }
    return SetCatalogColour(busSignals, ColourFilePath(colourFolder, kBusSignalColourFile), name, colour);
}

bool SignalCatalogs::SetDecodedSignalColour(const std::string& name, std::uint32_t colour) {
    if (colourFolder.empty()) {
        for (DecodedSignal& entry : decodedSignals) {
            if (entry.name == name) {
                entry.colour = colour;
                break;
            }
        }
        return true;
    }
    return SetCatalogColour(decodedSignals, ColourFilePath(colourFolder, kDecodedSignalColourFile), name,
                            colour);
}

// The signals:: qualifier is needed because the member of the same name hides the free function.
std::string SignalCatalogs::VigilorMessage(int code) const {
    return signals::VigilorMessage(kind, code);
}

bool ApplicabilityHolds(int applicability, const analyzer::BoardCapabilities& board) {
    switch (applicability) {
    case 1:
        return board.IsPci32Mode();
    case 2:
        return board.IsPci64Mode();
    case 3:
        return board.IsPciXMode();
    case 4:
        return !board.IsPciXMode();
    // Code 0 and any code not listed above hold on every board.
    default:
        return true;
    }
}

} // namespace signals
