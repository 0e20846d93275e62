#include "checks/BackplaneSignalList.h"

#include "platform/Format.h"

#include <algorithm>
#include <cctype>

namespace checks {

namespace {

const BackplaneEntry kKiteSignals[] = {
    {0, -1, "P2 Signals"}, {1, 88, "A1"},  {1, 89, "A2"},  {1, 91, "A3"},  {1, 31, "A4"},  {1, 28, "A5"},
    {1, 25, "A6"},         {1, 77, "A7"},  {1, 21, "A8"},  {1, 18, "A9"},  {1, 66, "A10"}, {1, 73, "A11"},
    {1, 78, "A12"},        {1, 86, "A13"}, {1, 14, "A14"}, {1, 11, "A15"}, {1, 8, "A16"},  {1, 6, "A17"},
    {1, 3, "A18"},         {1, 0, "A19"},  {1, 69, "A20"}, {1, 63, "A21"}, {1, 60, "A22"}, {1, 57, "A23"},
    {1, 54, "A24"},        {1, 51, "A25"}, {1, 48, "A26"}, {1, 45, "A27"}, {1, 42, "A28"}, {1, 39, "A29"},
    {1, 36, "A30"},        {1, 34, "A31"}, {1, 32, "A32"}, {1, 108, "C1"}, {1, 105, "C2"}, {1, 104, "C3"},
    {1, 82, "C4"},         {1, 29, "C5"},  {1, 26, "C6"},  {1, 67, "C7"},  {1, 22, "C8"},  {1, 19, "C9"},
    {1, 16, "C10"},        {1, 74, "C11"}, {1, 75, "C12"}, {1, 81, "C13"}, {1, 15, "C14"}, {1, 12, "C15"},
    {1, 9, "C16"},         {1, 7, "C17"},  {1, 4, "C18"},  {1, 1, "C19"},  {1, 70, "C20"}, {1, 87, "C21"},
    {1, 61, "C22"},        {1, 58, "C23"}, {1, 55, "C24"}, {1, 52, "C25"}, {1, 49, "C26"}, {1, 46, "C27"},
    {1, 43, "C28"},        {1, 40, "C29"}, {1, 37, "C30"}, {1, 35, "C31"}, {1, 33, "C32"}, {1, 106, "D1"},
    {1, 107, "D2"},        {1, 90, "D3"},  {1, 83, "D4"},  {1, 30, "D5"},  {1, 27, "D6"},  {1, 24, "D7"},
    {1, 23, "D8"},         {1, 20, "D9"},  {1, 17, "D10"}, {1, 72, "D11"}, {1, 76, "D12"}, {1, 80, "D13"},
    {1, 65, "D14"},        {1, 13, "D15"}, {1, 10, "D16"}, {1, 64, "D17"}, {1, 5, "D18"},  {1, 2, "D19"},
    {1, 71, "D20"},        {1, 68, "D21"}, {1, 62, "D22"}, {1, 59, "D23"}, {1, 56, "D24"}, {1, 53, "D25"},
    {1, 50, "D26"},        {1, 47, "D27"}, {1, 44, "D28"}, {1, 41, "D29"}, {1, 38, "D30"},
};

const BackplaneEntry kShrikeSignals[] = {
    {0, -1, "P2 Signals"}, {1, 71, "A1"},  {1, 70, "A2"},  {1, 69, "A3"},  {1, 68, "A4"},  {1, 87, "A5"},
    {1, 62, "A6"},         {1, 63, "A7"},  {1, 61, "A8"},  {1, 60, "A9"},  {1, 59, "A10"}, {1, 58, "A11"},
    {1, 57, "A12"},        {1, 56, "A13"}, {1, 55, "A14"}, {1, 54, "A15"}, {1, 53, "A16"}, {1, 52, "A17"},
    {1, 51, "A18"},        {1, 50, "A19"}, {1, 108, "B1"}, {1, 105, "B2"}, {1, 29, "B3"},  {1, 26, "B4"},
    {1, 23, "B5"},         {1, 20, "B6"},  {1, 66, "B7"},  {1, 75, "B8"},  {1, 81, "B9"},  {1, 13, "B10"},
    {1, 10, "B11"},        {1, 39, "B12"}, {1, 38, "B13"}, {1, 37, "B14"}, {1, 36, "B15"}, {1, 35, "B16"},
    {1, 34, "B17"},        {1, 33, "B18"}, {1, 32, "B19"}, {1, 107, "C1"}, {1, 104, "C2"}, {1, 30, "C3"},
    {1, 24, "C4"},         {1, 77, "C5"},  {1, 18, "C6"},  {1, 16, "C7"},  {1, 73, "C8"},  {1, 80, "C9"},
    {1, 65, "C10"},        {1, 14, "C11"}, {1, 8, "C12"},  {1, 7, "C13"},  {1, 85, "C14"}, {1, 44, "C15"},
    {1, 43, "C16"},        {1, 42, "C17"}, {1, 41, "C18"}, {1, 40, "C19"}, {1, 88, "D1"},  {1, 90, "D2"},
    {1, 83, "D3"},         {1, 31, "D4"},  {1, 27, "D5"},  {1, 67, "D6"},  {1, 21, "D7"},  {1, 17, "D8"},
    {1, 74, "D9"},         {1, 78, "D10"}, {1, 15, "D11"}, {1, 11, "D12"}, {1, 64, "D13"}, {1, 5, "D14"},
    {1, 3, "D15"},         {1, 1, "D16"},  {1, 47, "D17"}, {1, 46, "D18"}, {1, 45, "D19"}, {1, 106, "E1"},
    {1, 89, "E2"},         {1, 91, "E3"},  {1, 82, "E4"},  {1, 28, "E5"},  {1, 25, "E6"},  {1, 22, "E7"},
    {1, 19, "E8"},         {1, 72, "E9"},  {1, 76, "E10"}, {1, 86, "E11"}, {1, 12, "E12"}, {1, 9, "E13"},
    {1, 6, "E14"},         {1, 4, "E15"},  {1, 2, "E16"},  {1, 0, "E17"},  {1, 49, "E18"}, {1, 48, "E19"},
};

const BackplaneEntry kVmeSignals[] = {
    {0, -1, "Address and Data"},
    {1, 0, "AD[0]"},
    {1, 1, "AD[1]"},
    {1, 2, "AD[2]"},
    {1, 3, "AD[3]"},
    {1, 4, "AD[4]"},
    {1, 5, "AD[5]"},
    {1, 6, "AD[6]"},
    {1, 7, "AD[7]"},
    {1, 8, "AD[8]"},
    {1, 9, "AD[9]"},
    {1, 10, "AD[10]"},
    {1, 11, "AD[11]"},
    {1, 12, "AD[12]"},
    {1, 13, "AD[13]"},
    {1, 14, "AD[14]"},
    {1, 15, "AD[15]"},
    {1, 16, "AD[16]"},
    {1, 17, "AD[17]"},
    {1, 18, "AD[18]"},
    {1, 19, "AD[19]"},
    {1, 20, "AD[20]"},
    {1, 21, "AD[21]"},
    {1, 22, "AD[22]"},
    {1, 23, "AD[23]"},
    {1, 24, "AD[24]"},
    {1, 25, "AD[25]"},
    {1, 26, "AD[26]"},
    {1, 27, "AD[27]"},
    {1, 28, "AD[28]"},
    {1, 29, "AD[29]"},
    {1, 30, "AD[30]"},
    {1, 31, "AD[31]"},
    {1, 32, "AD[32]"},
    {1, 33, "AD[33]"},
    {1, 34, "AD[34]"},
    {1, 35, "AD[35]"},
    {1, 36, "AD[36]"},
    {1, 37, "AD[37]"},
    {1, 38, "AD[38]"},
    {1, 39, "AD[39]"},
    {1, 40, "AD[40]"},
    {1, 41, "AD[41]"},
    {1, 42, "AD[42]"},
    {1, 43, "AD[43]"},
    {1, 44, "AD[44]"},
    {1, 45, "AD[45]"},
    {1, 46, "AD[46]"},
    {1, 47, "AD[47]"},
    {1, 48, "AD[48]"},
    {1, 49, "AD[49]"},
    {1, 50, "AD[50]"},
    {1, 51, "AD[51]"},
    {1, 52, "AD[52]"},
    {1, 53, "AD[53]"},
    {1, 54, "AD[54]"},
    {1, 55, "AD[55]"},
    {1, 56, "AD[56]"},
    {1, 57, "AD[57]"},
    {1, 58, "AD[58]"},
    {1, 59, "AD[59]"},
    {1, 60, "AD[60]"},
    {1, 61, "AD[61]"},
    {1, 62, "AD[62]"},
    {1, 63, "AD[63]"},
    {1, 64, "AM[0]"},
    {1, 65, "AM[1]"},
    {1, 66, "AM[2]"},
    {1, 67, "AM[3]"},
    {1, 68, "AM[4]"},
    {1, 69, "AM[5]"},
    {0, -1, "Control"},
    {1, 78, "WRITE"},
    {1, 70, "BBSY"},
    {1, 71, "BCLR"},
    {1, 72, "AS"},
    {1, 73, "DS0"},
    {1, 74, "DS1"},
    {1, 75, "DTACK"},
    {1, 77, "LWORD"},
    {0, -1, "Arbitration"},
    {1, 80, "BR[0]"},
    {1, 81, "BR[1]"},
    {1, 82, "BR[2]"},
    {1, 83, "BR[3]"},
    {1, 84, "BG[0]"},
    {1, 85, "BG[1]"},
    {1, 86, "BG[2]"},
    {1, 87, "BG[3]"},
    {0, -1, "Error Reporting"},
    {1, 76, "BERR"},
    {0, -1, "Interrupts"},
    {1, 88, "IRQ1"},
    {1, 89, "IRQ2"},
    {1, 90, "IRQ3"},
    {1, 91, "IRQ4"},
    {1, 92, "IRQ5"},
    {1, 93, "IRQ6"},
    {1, 94, "IRQ7"},
    {1, 95, "IACK"},
    {0, -1, "Other"},
    {1, 79, "RESET"},
    {1, 104, "RETRY"},
    {1, 105, "RESP"},
    {1, 106, "FAIL"},
    {1, 107, "ACFAIL"},
};

const BackplaneEntry kPciSignals[] = {
    {0, -1, "Address and Data"},
    {1, 0, "AD[0]"},
    {1, 1, "AD[1]"},
    {1, 2, "AD[2]"},
    {1, 3, "AD[3]"},
    {1, 4, "AD[4]"},
    {1, 5, "AD[5]"},
    {1, 6, "AD[6]"},
    {1, 7, "AD[7]"},
    {1, 8, "AD[8]"},
    {1, 9, "AD[9]"},
    {1, 10, "AD[10]"},
    {1, 11, "AD[11]"},
    {1, 12, "AD[12]"},
    {1, 13, "AD[13]"},
    {1, 14, "AD[14]"},
    {1, 15, "AD[15]"},
    {1, 16, "AD[16]"},
    {1, 17, "AD[17]"},
    {1, 18, "AD[18]"},
    {1, 19, "AD[19]"},
    {1, 20, "AD[20]"},
    {1, 21, "AD[21]"},
    {1, 22, "AD[22]"},
    {1, 23, "AD[23]"},
    {1, 24, "AD[24]"},
    {1, 25, "AD[25]"},
    {1, 26, "AD[26]"},
    {1, 27, "AD[27]"},
    {1, 28, "AD[28]"},
    {1, 29, "AD[29]"},
    {1, 30, "AD[30]"},
    {1, 31, "AD[31]"},
    {1, 32, "AD[32]"},
    {1, 33, "AD[33]"},
    {1, 34, "AD[34]"},
    {1, 35, "AD[35]"},
    {1, 36, "AD[36]"},
    {1, 37, "AD[37]"},
    {1, 38, "AD[38]"},
    {1, 39, "AD[39]"},
    {1, 40, "AD[40]"},
    {1, 41, "AD[41]"},
    {1, 42, "AD[42]"},
    {1, 43, "AD[43]"},
    {1, 44, "AD[44]"},
    {1, 45, "AD[45]"},
    {1, 46, "AD[46]"},
    {1, 47, "AD[47]"},
    {1, 48, "AD[48]"},
    {1, 49, "AD[49]"},
    {1, 50, "AD[50]"},
    {1, 51, "AD[51]"},
    {1, 52, "AD[52]"},
    {1, 53, "AD[53]"},
    {1, 54, "AD[54]"},
    {1, 55, "AD[55]"},
    {1, 56, "AD[56]"},
    {1, 57, "AD[57]"},
    {1, 58, "AD[58]"},
    {1, 59, "AD[59]"},
    {1, 60, "AD[60]"},
    {1, 61, "AD[61]"},
    {1, 62, "AD[62]"},
    {1, 63, "AD[63]"},
    {1, 64, "CB/E[0]"},
    {1, 65, "CB/E[1]"},
    {1, 66, "CB/E[2]"},
    {1, 67, "CB/E[3]"},
    {1, 68, "CB/E[4]"},
    {1, 69, "CB/E[5]"},
    {1, 70, "CB/E[6]"},
    {1, 71, "CB/E[7]"},
    {1, 86, "PAR"},
    {1, 87, "PAR64"},
    {0, -1, "Control"},
    {1, 72, "FRAME"},
    {1, 73, "TRDY"},
    {1, 74, "IRDY"},
    {1, 75, "STOP"},
    {1, 76, "DEVSEL"},
    {1, 77, "IDSEL"},
    {1, 78, "LOCK"},
    {0, -1, "Arbitration"},
    {1, 82, "REQ"},
    {1, 83, "GNT"},
    {1, 84, "REQ64"},
    {1, 85, "ACK64"},
    {0, -1, "Error Reporting"},
    {1, 80, "PERR"},
    {1, 81, "SERR"},
    {0, -1, "Interrupts"},
    {1, 88, "INTA"},
    {1, 89, "INTB"},
    {1, 90, "INTC"},
    {1, 91, "INTD"},
    {0, -1, "Other"},
    {1, 79, "RST"},
};

const BackplaneEntry kSkuaSignals[] = {
    {0, -1, "Address and Data"},
    {1, 0, "AD[0]"},
    {1, 1, "AD[1]"},
    {1, 2, "AD[2]"},
    {1, 3, "AD[3]"},
    {1, 4, "AD[4]"},
    {1, 5, "AD[5]"},
    {1, 6, "AD[6]"},
    {1, 7, "AD[7]"},
    {1, 8, "AD[8]"},
    {1, 9, "AD[9]"},
    {1, 10, "AD[10]"},
    {1, 11, "AD[11]"},
    {1, 12, "AD[12]"},
    {1, 13, "AD[13]"},
    {1, 14, "AD[14]"},
    {1, 15, "AD[15]"},
    {1, 16, "AD[16]"},
    {1, 17, "AD[17]"},
    {1, 18, "AD[18]"},
    {1, 19, "AD[19]"},
    {1, 20, "AD[20]"},
    {1, 21, "AD[21]"},
    {1, 22, "AD[22]"},
    {1, 23, "AD[23]"},
    {1, 24, "AD[24]"},
    {1, 25, "AD[25]"},
    {1, 26, "AD[26]"},
    {1, 27, "AD[27]"},
    {1, 28, "AD[28]"},
    {1, 29, "AD[29]"},
    {1, 30, "AD[30]"},
    {1, 31, "AD[31]"},
    {0, -1, "Control"},
    {1, 64, "SPACE0"},
    {1, 65, "SPACE1"},
    {1, 66, "SIZE0"},
    {1, 67, "SIZE1"},
    {1, 68, "WR"},
    {1, 69, "LOCK"},
    {1, 70, "WAIT"},
    {1, 71, "AC"},
    {1, 72, "PAS"},
    {1, 73, "ASACK0"},
    {1, 74, "ASACK1"},
    {1, 75, "ACK"},
    {1, 76, "ERR"},
    {1, 77, "CACHE"},
    {1, 79, "DS"},
    {0, -1, "Arbitration"},
    {1, 80, "BREQ"},
    {1, 81, "BGIN"},
    {1, 82, "BGOUT"},
    {1, 83, "BUSY"},
    {0, -1, "Interrupts"},
    {1, 78, "IRQ"},
    {0, -1, "Other"},
    {1, 84, "GA0"},
    {1, 85, "GA1"},
    {1, 86, "GA2"},
};

std::string Loose(const std::string& name) {
    std::string loose;
    for (char c : name)
        if (c != '[' && c != ']')
            loose += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return loose;
}

bool SenseBit(const BackplaneBlock& sense, int bit) {
    return (sense[static_cast<std::size_t>(bit / 8 * 2)] >> (bit % 8) & 1) != 0;
}

} // namespace

const BackplaneSignalList& BackplaneSignalList::Kite() {
    static const BackplaneSignalList list(kKiteSignals);
    return list;
}

const BackplaneSignalList& BackplaneSignalList::Shrike() {
    static const BackplaneSignalList list(kShrikeSignals);
    return list;
}

const BackplaneSignalList& BackplaneSignalList::Vme() {
    static const BackplaneSignalList list(kVmeSignals);
    return list;
}

const BackplaneSignalList& BackplaneSignalList::Pci() {
    static const BackplaneSignalList list(kPciSignals);
    return list;
}

const BackplaneSignalList& BackplaneSignalList::Skua() {
    static const BackplaneSignalList list(kSkuaSignals);
    return list;
}

const BackplaneSignalList& BackplaneSignalList::For(const analyzer::BoardCapabilities& board) {
    if (board.IsKite())
        return Kite();
    if (board.IsShrike())
        return Shrike();
    if (board.IsVmeFamily())
        return Vme();
    if (!board.IsVsb())
        return Pci();
    return Skua();
}

std::vector<int> BackplaneSignalList::Levels() const {
    std::vector<int> levels;
    for (const BackplaneEntry& entry : entries)
        levels.push_back(entry.level);
    return levels;
}

int BackplaneSignalList::Find(const std::string& name) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (name == entries[i].name)
            return static_cast<int>(i);
    return -1;
}

int BackplaneSignalList::FindLoosely(const std::string& name) const {
    const std::string wanted = Loose(name);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].level == 1 && Loose(entries[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

int BackplaneSignalList::TestBitOf(const std::string& name) const {
    const int entry = FindLoosely(name);
    return entry < 0 ? -1 : entries[static_cast<std::size_t>(entry)].testBit;
}

std::string BackplaneSignalList::NameOfBit(int bit) const {
    for (const BackplaneEntry& entry : entries)
        if (entry.level == 1 && entry.testBit == bit)
            return entry.name;
    return {};
}

int BackplaneSignalList::NextSignal(const std::vector<bool>& enabled, int current) const {
    for (int i = std::max(current + 1, 0); i < Size(); ++i)
        if (entries[static_cast<std::size_t>(i)].level == 1 && i < static_cast<int>(enabled.size()) &&
            enabled[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

BackplaneBlock BackplaneSignalList::DriveBlock(int bit) {
    BackplaneBlock block{};
    if (bit >= 0 && bit < kBackplaneTestBits)
        block[static_cast<std::size_t>(bit / 8 * 2 + 1)] = static_cast<std::uint8_t>(1u << (bit % 8));
    return block;
}

std::vector<std::string> BackplaneSignalList::Evaluate(int bit, const BackplaneBlock& sense) const {
    if (bit < 0 || bit >= kBackplaneTestBits || !SenseBit(sense, bit))
        return {"    Cannot drive signal"};
    std::vector<std::string> lines;
    for (int b = 0; b < kBackplaneTestBits; ++b) {
        if (b == bit || !SenseBit(sense, b))
            continue;
        const std::string name = NameOfBit(b);
        lines.push_back(name.empty() ? platform::Format("    Bit %d SHORTED", b)
                                     : platform::Format("    %s SHORTED", name.c_str()));
    }
    if (lines.empty())
        lines.push_back("    Ok");
    return lines;
}

} // namespace checks
