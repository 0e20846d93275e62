#include "link/CommandStateTable.h"

#include "link/LinkCommand.h"

#include <initializer_list>

namespace analyzer {

namespace {

using Seq = std::initializer_list<std::uint32_t>;

// The state sequence of every command, indexed by command number - 1.
const std::initializer_list<Seq> kSequences = {
    {1, 2, 3, 4, 5, 6, 7},     // 1 firmware record
    {1, 2, 3, 4, 5, 8, 9, 10}, // 2 baud rate
    {1, 2, 3, 4, 5, 11},       // 3 read block
    {1, 2, 3, 4, 5, 12},       // 4 samples before the trigger
    {1, 2, 3, 4, 5, 13},       // 5 samples from the trigger
    {1, 2, 3, 4, 5, 14, 15},   // 6 trace levels
    {1, 2, 3, 4, 5, 14, 15},   // 7 trace events
    {1, 2, 3, 4, 5, 14, 15},   // 8 trace parameters
    {18},                      // 9 start capture
    {19},                      // 10 stop capture
    {1, 2, 3, 4, 5, 14, 15},   // 11 search sample
    {1, 2, 3, 4, 5, 14, 15},   // 12 search control
    {1, 2, 3, 4, 5, 14, 15},   // 13 search condition
    {20},                      // 14 start search
    {1, 2, 3, 4, 5, 14, 15},   // 15 performance setup
    {21},                      // 16 start performance
    {22},                      // 17 stop performance
    {1, 2, 3, 4, 5, 14, 15},   // 18 anomaly checklist
    {23},                      // 19 start anomaly detection
    {24},                      // 20 stop anomaly detection
    {25},                      // 21 start configuration scan
    {26},                      // 22 function 22
    {1, 2, 3, 4, 5, 14, 15},   // 23 configuration scan control
    {1, 2, 3, 4, 5, 14, 15},   // 24 compliance control
    {1, 2, 3, 4, 5, 14, 15},   // 25 compliance test id
    {27},                      // 26 start compliance test
    {28},                      // 27 stop compliance test
    {1, 2, 3, 4, 5, 14, 15},   // 28 master setup
    {1, 2, 3, 4, 5, 14, 15},   // 29 master address
    {1, 2, 3, 4, 5, 14, 15},   // 30 master control
    {1, 2, 3, 4, 5, 14, 15},   // 31 master file data
    {29},                      // 32 exerciser go
    {30},                      // 33 exerciser stop
    {31},                      // 34 start stimulus
    {32},                      // 35 stop stimulus
    {1, 2, 3, 4, 5, 16, 17},   // 36 stimulus levels
    {1, 2, 3, 4, 5, 16, 17},   // 37 stimulus patterns
    {1, 2, 3, 4, 5, 14, 15},   // 38 compliance target start
    {1, 2, 3, 4, 5, 33},       // 39 power zoom, first block
    {1, 2, 3, 4, 5, 34},       // 40 power zoom, second block
    {1, 2, 3, 4, 5, 14, 15},   // 41 bus configuration
    {1, 2, 3, 4, 5, 14, 15},   // 42 master attributes
    {1, 2, 3, 4, 5, 16, 17},   // 43 stimulus events
    {1, 2, 3, 4, 5, 14, 15},   // 44 target setup
    {1, 2, 3, 4, 5, 14, 15},   // 45 target address
    {1, 2, 3, 4, 5, 35},       // 46 read target memory
    {1, 2, 3, 4, 5, 36, 15},   // 47 write target memory
    {37},                      // 48 start backplane test
    {38},                      // 49 stop backplane test
    {1, 2, 3, 4, 5, 14, 15},   // 50 backplane test signals
    {1, 2, 3, 4, 5, 14, 15},   // 51 backplane sensitivity
    {1},                       // 52 keep-alive
};

} // namespace

const CommandStateTable& CommandStateTable::Instance() {
    static const CommandStateTable table;
    return table;
}

CommandStateTable::CommandStateTable() {
    std::uint32_t command = 1;
    for (const Seq& seq : kSequences) {
        std::uint32_t state = 0;
        for (std::uint32_t next : seq) {
            rows.push_back({command, state, next});
            state = next;
        }
        rows.push_back({command, state, kFinishedState});
        ++command;
    }
    rows.push_back({0, 0, 0});
}

std::uint32_t CommandStateTable::Next(std::uint32_t command, std::uint32_t state) const {
    for (const StateRow& row : rows)
        if (row.command == command && row.state == state && row.command != 0)
            return row.next;
    return 0;
}

std::vector<std::uint32_t> CommandStateTable::Sequence(std::uint32_t command) const {
    std::vector<std::uint32_t> states;
    for (std::uint32_t s = Next(command, 0); s != 0 && s != kFinishedState; s = Next(command, s))
        states.push_back(s);
    return states;
}

} // namespace analyzer
