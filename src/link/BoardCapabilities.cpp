/*
 * Each answer is worked out afresh from the values given at construction, so an object is a
 * snapshot and a later change of board or bus mode needs a new one.
 */
#include "link/BoardCapabilities.h"

#include "link/BoardModel.h"

namespace analyzer {

bool BoardCapabilities::IsMerlinClass() const {
    return modelId == kMerlin || modelId == kFalcon || modelId == kPetrel || modelId == kPlover;
}

bool BoardCapabilities::IsVmeFamily() const {
    if (demoMode)
        return busMode == kVme || busMode == k2eVme || busMode == k2eSst;
    return modelId == kHarrier || modelId == kFalcon || modelId == kKestrel || modelId == kKite ||
           modelId == kShrike;
}

bool BoardCapabilities::IsKestrel() const {
    // Outside demo mode the model id alone already implies the family; in demo mode the bus mode
    // must be a VME one too.
    return IsVmeFamily() && modelId == kKestrel;
}

bool BoardCapabilities::IsKite() const {
    return IsVmeFamily() && modelId == kKite;
}

bool BoardCapabilities::IsShrike() const {
    return IsVmeFamily() && modelId == kShrike;
}

bool BoardCapabilities::IsVsb() const {
    return demoMode ? busMode == kVsb : modelId == kSkua;
}

bool BoardCapabilities::IsPciXMode() const {
    return !IsVmeFamily() && busMode == kPciX;
}

bool BoardCapabilities::IsPci32Mode() const {
    // Any width other than 0 or 1 makes both PCI width questions false.
    return busMode == kPci && busWidth == 0;
}

bool BoardCapabilities::IsPci64Mode() const {
    return busMode == kPci && busWidth == 1;
}

} // namespace analyzer
