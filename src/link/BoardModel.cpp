/*
 * Translates between model ids, model names and bus modes through fixed tables, and lists the bus
 * modes each model can run. Ids serve directly as table indexes, so a table's order must follow
 * the numbering of its ids.
 */
#include "link/BoardModel.h"

#include <array>

namespace analyzer {

namespace {

constexpr std::array<const char*, 14> kModelNames = {
    "",       "Demo Mode", "Osprey", "Merlin", "Harrier", "Falcon", "Kestrel",
    "Condor", "Petrel",    "Gannet", "Plover", "Kite",    "Shrike", "Skua",
};

constexpr std::array<const char*, 10> kBusModeNames = {
    "PCI", "PCI-X", "VME", "2eVME", "2eSST", "PC/104", "PC/104+", "VMEP2", "VMEP0", "VSB",
};

// Changes ASCII letters only, whatever the locale.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::string ModelName(int modelId) {
    if (modelId < 0 || modelId > kLastModel)
        return "";
    return kModelNames[static_cast<size_t>(modelId)];
}

int ModelIdFromName(const std::string& upperName) {
    // Only the table's side is converted here, so the caller must pass upper case: "OSPREY"
    // matches, "Osprey" does not.
    for (int id = kFirstModel; id <= kLastModel; ++id)
        if (Upper(kModelNames[static_cast<size_t>(id)]) == upperName)
            return id;
    return kNotIdentified;
}

std::string BusModeName(int busMode) {
    // An out-of-range mode reads as "PCI", whereas an out-of-range model gives an empty name.
    if (busMode < 0 || busMode >= static_cast<int>(kBusModeNames.size()))
        return kBusModeNames[0];
    return kBusModeNames[static_cast<size_t>(busMode)];
}

std::vector<int> BusModesOfModel(int modelId) {
    switch (modelId) {
    case kOsprey:
    case kCondor:
    case kGannet:
        return {kPci, kPciX};
    case kMerlin:
    case kPetrel:
    case kPlover:
        return {kPci};
    case kHarrier:
        return {kVme, k2eVme, k2eSst};
    case kFalcon:
    case kKestrel:
        return {kVme};
    case kKite:
        return {kVmeP2};
    case kShrike:
        return {kVmeP0};
    case kSkua:
        return {kVsb};
    default:
        // Demo mode and unknown ids land here and get every mode that some model above offers.
        return {kPci, kPciX, kVme, k2eVme, k2eSst, kVmeP2, kVmeP0, kVsb};
    }
}

} // namespace analyzer
