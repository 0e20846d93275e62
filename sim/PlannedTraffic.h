#pragma once

#include "records/SampleRecord.h"
#include "sim/SimTraffic.h"

#include <array>
#include <deque>

namespace sim {

// Traffic that plans a whole bus cycle at a time and then hands it out clock by clock.
class PlannedTraffic : public SimTraffic {
public:
    bool NextClock(std::uint8_t* record) override;
    bool BetweenCycles() const override { return planned.empty(); }

protected:
    using Record = std::array<std::uint8_t, records::kSampleBytes>;

    // Appends the clocks of the next bus cycle with Push.
    virtual void PlanCycle() = 0;
    void Push(const Record& record, bool transfer) { planned.push_back({record, transfer}); }

private:
    struct Planned {
        Record record;
        bool transfer;
    };
    std::deque<Planned> planned;
};

} // namespace sim
