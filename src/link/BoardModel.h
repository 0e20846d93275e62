#pragma once

#include <string>
#include <vector>

namespace analyzer {

// The analyzer board models; 0 means not identified.
enum BoardModel : int {
    kNotIdentified = 0,
    kDemoMode = 1,
    kOsprey = 2,
    kMerlin = 3,
    kHarrier = 4,
    kFalcon = 5,
    kKestrel = 6,
    kCondor = 7,
    kPetrel = 8,
    kGannet = 9,
    kPlover = 10,
    kKite = 11,
    kShrike = 12,
    kSkua = 13,
};

// Bus modes as the analyzer and the settings store number them.
enum BusMode : int {
    kPci = 0,
    kPciX = 1,
    kVme = 2,
    k2eVme = 3,
    k2eSst = 4,
    kPc104 = 5,
    kPc104Plus = 6,
    kVmeP2 = 7,
    kVmeP0 = 8,
    kVsb = 9,
};

inline constexpr int kFirstModel = kDemoMode;
inline constexpr int kLastModel = kSkua;

// The model's name as the board record spells it ("Demo Mode" for the demo model, "" for none).
std::string ModelName(int modelId);
// The model whose upper-cased name equals `upperName` exactly, or kNotIdentified.
int ModelIdFromName(const std::string& upperName);
// "PCI", "PCI-X", ...; "PCI" for a value outside 0..9.
std::string BusModeName(int busMode);
// The bus modes a model offers, in the Bus Configuration dialog's order.
std::vector<int> BusModesOfModel(int modelId);

} // namespace analyzer
