#pragma once

#include <string>
#include <vector>

namespace signals {
class SignalCatalogs;
}

namespace display {

// The columns of the Define Signal table: one per bus signal of the catalog, headed by its name (with
// its bit range for a multi-bit signal), with one cell per bit below 16 bits and one per hexadecimal
// digit from 16 bits on.
struct DefineSignalColumn {
    std::string title;
    int cells = 1;
};

class DefineSignalTable {
public:
    static constexpr int kRows = 128;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowPitch = 14;
    static constexpr int kMnemonicWidth = 64;

    static std::vector<DefineSignalColumn> Columns(const signals::SignalCatalogs& catalogs);
    static int CellsFor(int bitCount);
};

} // namespace display
