/*
 * Turns the bus signals of the catalog into table columns, in catalog order, each with a title and
 * a cell count.
 */
#include "display/DefineSignalTable.h"

#include "platform/Format.h"
#include "signals/SignalCatalogs.h"

namespace display {

int DefineSignalTable::CellsFor(int bitCount) {
    if (bitCount < 16)
        return bitCount < 1 ? 1 : bitCount;
    // Rounds up to whole digits: 16 bits give 4 cells, 17 give 5. Counts below 1 were already
    // raised to one cell.
    return (bitCount - 1) / 4 + 1;
}

std::vector<DefineSignalColumn> DefineSignalTable::Columns(const signals::SignalCatalogs& catalogs) {
    std::vector<DefineSignalColumn> columns;
    for (const signals::BusSignal& bus : catalogs.BusSignals()) {
        DefineSignalColumn column;
        column.title = bus.BitCount() > 1
                           ? platform::Format("%s[%d:%d]", bus.name.c_str(), bus.highBit, bus.lowBit)
                           : bus.name;
        column.cells = CellsFor(bus.BitCount());
        columns.push_back(column);
    }
    return columns;
}

} // namespace display
