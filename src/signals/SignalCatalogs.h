#pragma once

#include "signals/BusKind.h"
#include "signals/CatalogTypes.h"

#include <string>
#include <vector>

namespace analyzer {
class BoardCapabilities;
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

private:
    BusKind kind = BusKind::Pci;
    std::vector<BusSignal> busSignals;
    std::vector<DecodedSignal> decodedSignals;
};

} // namespace signals
