#pragma once

#include "sim/SimDevice.h"
#include "sim/SimFunction.h"
#include "sim/SimPciMasterClocks.h"
#include "sim/SimVmeMasterClocks.h"
#include "sim/SimVsbMasterClocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class SimBoard;

// Makes the simulated board a bus master. The exerciser go function runs the transfer the host set up
// (the control code at 800, the setup at 802 with the address record at 804 and the data at 816, the
// PCI-X attributes at 924) as cycles on the shared bus, single data phases of the data size or one
// burst, and judges it the way the status byte at 801 reports it: pass, no device select when nothing
// claims a cycle, no target acknowledge when a target keeps retrying, no bus grant when no bus request
// level is set on a VME board, and a data compare error for Verify, Test and Compare. A split completion
// (PCI-X) carries the transfer's data to the requester of the attributes at 924. Read data are
// left at 816. The data of a write come from the value (repeated), the file block the host sent, or
// the board's target memory from its start. On a PCI, VME or VSB bus (the Kestrel's included) every
// cycle also goes into the bus traffic, so that a capture running at the same time records it. A transfer
// takes no time on the board's clock unless a test says otherwise, so the first poll after go finds its
// status final.
class SimMaster : public SimFunction {
public:
    static constexpr std::uint32_t kControl = 800;
    static constexpr std::uint32_t kStatus = 801;
    static constexpr std::uint32_t kSetup = 802;
    static constexpr std::uint32_t kAddress = 804;
    static constexpr std::uint32_t kLength = 812;
    static constexpr std::uint32_t kData = 816;
    static constexpr std::uint32_t kAttributes = 924;
    // Retries a master takes from a target before it gives up.
    static constexpr int kRetryLimit = 16;

    explicit SimMaster(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;
    void AfterWrite(std::uint32_t address, std::uint32_t count) override;

    // For tests: how long a transfer stays in progress on the board's clock, and whether the bus is
    // granted at all.
    void SetTransferMs(int ms);
    void SetBusGranted(bool granted);
    // Transfers run since the board was made, and bus cycles started (retries included).
    int Transfers();
    int Cycles();

private:
    struct Outcome {
        bool noDevice = false;
        bool noAck = false;
    };

    std::uint8_t Transfer();
    std::vector<std::uint8_t> WriteData(std::uint64_t address, std::uint32_t length) const;
    Outcome Move(SimSpace space, std::uint64_t address, bool write, std::vector<std::uint8_t>& data);
    bool Complete(std::uint64_t address, const std::vector<std::uint8_t>& data);

    // Puts the cycle on the bus's traffic too, where a capture sees it (PCI, PCI-X, VME, Kestrel, VSB).
    void Show(const SimCycle& cycle, SimResponse response);

    SimBoard& board;
    SimPciMasterClocks pciClocks;
    SimVmeMasterClocks vmeClocks{signals::BusKind::Vme};
    SimVmeMasterClocks kestrelClocks{signals::BusKind::Kestrel};
    SimVsbMasterClocks vsbClocks;
    std::array<std::uint8_t, 32> hostData{};
    std::uint64_t runStart = 0;
    std::int64_t doneAtMs = 0;
    std::uint8_t finalStatus = 0;
    bool busy = false;
    int transferMs = 0;
    bool busGranted = true;
    int transfers = 0;
    int cycles = 0;
};

} // namespace sim
