#include "sim/SimProtocolChecker.h"

#include "sim/SimPciChecker.h"
#include "sim/SimVmeChecker.h"

namespace sim {

namespace {

// The connector-pin and VSB boards watch for nothing the simulation knows rules for.
class SimNoChecker : public SimProtocolChecker {
public:
    void Look(const std::uint8_t*, std::vector<int>&) override {}
    std::vector<SimBus::Clock> Violation(int) const override { return {}; }
    std::vector<int> Plantable() const override { return {}; }
};

} // namespace

std::unique_ptr<SimProtocolChecker> SimProtocolChecker::For(signals::BusKind kind) {
    switch (kind) {
    case signals::BusKind::Pci:
        return std::make_unique<SimPciChecker>();
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        return std::make_unique<SimVmeChecker>(kind);
    default:
        return std::make_unique<SimNoChecker>();
    }
}

} // namespace sim
