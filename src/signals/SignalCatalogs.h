#pragma once

#include "signals/BusKind.h"
#include "signals/CatalogTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace analyzer {
class BoardCapabilities;
}
namespace platform {
class DataFolders;
}

namespace signals {

// The bus signal catalog and the decoded signal catalog of the current bus kind. One object for the
// program, rebuilt in place at start-up, when the analyzer reports a new bus configuration and when the
// bus configuration changes in demo mode. Signal lists refer to the entries by name and sample bit.
class SignalCatalogs {
public:
    // Empties both catalogs and fills them from the tables of the bus kind, in table order, then applies
    // the colour files of `colourFolder` (BusSignalColors.dat, DecodedSignalColors.dat) when it is not
    // empty.
    void BuildCatalogs(const analyzer::BoardCapabilities& board, const std::string& colourFolder = "");
    void BuildCatalogs(BusKind kind, const std::string& colourFolder = "");
    // The same, with each colour file read from the first of the data folders that holds it (the
    // working directory first); recolouring writes the files into the working directory.
    void BuildCatalogs(const analyzer::BoardCapabilities& board, const platform::DataFolders& folders);

    BusKind Kind() const { return kind; }
    const std::vector<BusSignal>& BusSignals() const { return busSignals; }
    const std::vector<DecodedSignal>& DecodedSignals() const { return decodedSignals; }
    std::vector<BusSignal>& BusSignals() { return busSignals; }
    std::vector<DecodedSignal>& DecodedSignals() { return decodedSignals; }

    // The first bus signal in catalog order whose sample bits contain `bit`; null when none does.
    const BusSignal* FindBusSignalForBit(int bit) const;
    // The entry with exactly that name; null when missing.
    const DecodedSignal* FindDecodedSignal(const std::string& name) const;
    const BusSignal* FindBusSignal(const std::string& name) const;

    // The folder the colour files are written to; empty when the last build applied none.
    const std::string& ColourFolder() const { return colourFolder; }
    // Stores a colour as the default of the first entry with exactly that name and rewrites the catalog's
    // colour file in the colour folder (nothing is written without one). False when the file could not
    // be written; the colour stays in effect either way.
    bool SetBusSignalColour(const std::string& name, std::uint32_t colour);
    bool SetDecodedSignalColour(const std::string& name, std::uint32_t colour);

    // The VIGILOR message of a check code on the current bus kind; empty for code 0 and unknown codes.
    std::string VigilorMessage(int code) const;

private:
    BusKind kind = BusKind::Pci;
    std::string colourFolder;
    std::vector<BusSignal> busSignals;
    std::vector<DecodedSignal> decodedSignals;
};

// Whether a decoded entry's applicability (0 always, 1 PCI 32 bit, 2 PCI 64 bit, 3 PCI-X on a non-VME
// board, 4 not PCI-X) holds for the board and its bus configuration.
bool ApplicabilityHolds(int applicability, const analyzer::BoardCapabilities& board);

} // namespace signals
