#pragma once

#include "link/BoardCapabilities.h"
#include "trace/BusTransaction.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace signals {
class SignalCatalogs;
}

namespace trace {

class CVantorDoc;

// The bus transactions of a trace's samples, by the handshake of the bus kind that the catalogs were
// built for and with their bits:
// - PCI and PCI-X: each address phase (the ADR/DATA flag) begins one; on PCI-X the attribute phase
//   follows it. Data phases are the clocks with IRDY and TRDY asserted; STOP ends it as a retry (no data
//   yet), a disconnect (with data) or, without DEVSEL, a target abort; FRAME and IRDY released without
//   DEVSEL is a master abort; the data phase with FRAME released is the last.
// - VME (and the Kestrel's bit map): the address strobe AS begins one (or an address sample right after
//   an acknowledge, as a transfer clock samples back-to-back cycles); each DTACK with a data strobe is a
//   data phase, BERR a bus error, AS released its end.
// - VSB: the address phase flag begins one; ACK is a data phase, ERR a bus error, PAS released its end.
// - The connector boards: each change of the pins' state is one.
// Command, address and data are read with the decoded catalog's COMMAND, address and data entries that
// apply to the board, so that they read what the listing's columns show.
class BusTransactions {
public:
    BusTransactions(const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board);
    ~BusTransactions();
    BusTransactions(const BusTransactions&) = delete;
    BusTransactions& operator=(const BusTransactions&) = delete;

    // `count` records of 18 bytes from `records`.
    std::vector<BusTransaction> Build(const std::uint8_t* records, std::uint32_t count) const;
    // The samples of a document (its catalogs and board).
    static std::vector<BusTransaction> Of(const CVantorDoc& doc);

private:
    struct Lines;
    std::vector<BusTransaction> BuildPci(const std::uint8_t* records, std::uint32_t count) const;
    std::vector<BusTransaction> BuildVme(const std::uint8_t* records, std::uint32_t count) const;
    std::vector<BusTransaction> BuildVsb(const std::uint8_t* records, std::uint32_t count) const;
    std::vector<BusTransaction> BuildPins(const std::uint8_t* records, std::uint32_t count) const;
    void StartAt(BusTransaction& t, const std::uint8_t* record, std::int32_t index) const;

    std::unique_ptr<Lines> lines;
    analyzer::BoardCapabilities board;
};

} // namespace trace
