// Feeds arbitrary bytes to what works on a saved trace's samples: the bus transactions of each bus kind,
// the comparison of two traces by them and the rows the Compare window shows, and the trigger sequencer
// run over the samples. The first byte chooses the board; the next 400 bytes, when there are that many,
// are a sequencer program (event and level blocks as the analyzer holds them); the rest are sample
// records, the first half trace A and the second half trace B.
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "records/SampleRecord.h"
#include "sequencer/Sequencer.h"
#include "signals/SignalCatalogs.h"
#include "trace/BusTransactions.h"
#include "trace/CompareRows.h"
#include "trace/TraceCompare.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

analyzer::BoardCapabilities BoardOf(std::uint8_t choice) {
    switch (choice % 7) {
    case 1:
        return {analyzer::kOsprey, false, analyzer::kPciX, 0};
    case 2:
        return {analyzer::kHarrier, false, analyzer::kVme, 0};
    case 3:
        return {analyzer::kKestrel, false, analyzer::kVme, 0};
    case 4:
        return {analyzer::kSkua, false, analyzer::kVsb, 0};
    case 5:
        return {analyzer::kKite, false, analyzer::kVme, 0};
    case 6:
        return {analyzer::kOsprey, false, analyzer::kPci, 1};
    default:
        return {analyzer::kOsprey, false, analyzer::kPci, 0};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const analyzer::BoardCapabilities board = BoardOf(data[0]);
    ++data;
    --size;
    constexpr std::size_t kProgram =
        sequencer::SequencerProgram::kEventBlockBytes + sequencer::SequencerProgram::kLevelBlockBytes;
    const std::uint8_t* program = nullptr;
    if (size >= kProgram) {
        program = data;
        data += kProgram;
        size -= kProgram;
    }
    const std::size_t records = size / records::kSampleBytes;
    const auto half = static_cast<std::uint32_t>(records / 2);

    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    const trace::BusTransactions builder(catalogs, board);
    const auto a = builder.Build(data, half);
    const auto b = builder.Build(data + static_cast<std::size_t>(half) * records::kSampleBytes,
                                 static_cast<std::uint32_t>(records - half));
    for (const auto* list : {&a, &b})
        for (const trace::BusTransaction& t : *list)
            if (t.firstSample > t.lastSample || t.lastSample >= static_cast<std::int32_t>(records))
                std::abort();

    const trace::TraceCompare compare = trace::TraceCompare::Run(a, b, {true, 10});
    const trace::CompareRows rows(a, b, -5, 7);
    std::size_t seenA = 0, seenB = 0;
    for (const trace::CompareStep& step : compare.Steps()) {
        const auto row = rows.StepRow(step);
        if (step.kind == trace::CompareStep::Kind::Equal) {
            rows.EqualPairRow(step, step.count - 1);
            seenA += static_cast<std::size_t>(step.count);
            seenB += static_cast<std::size_t>(step.count);
        } else {
            seenA += step.a >= 0;
            seenB += step.b >= 0;
        }
        (void)row;
    }
    if (seenA != a.size() || seenB != b.size())
        std::abort();
    for (int s = compare.NextDifference(-1); s >= 0; s = compare.NextDifference(s))
        (void)s;

    if (program != nullptr) {
        sequencer::Sequencer run(sequencer::SequencerProgram::FromBlocks(
                                     program, program + sequencer::SequencerProgram::kEventBlockBytes),
                                 board.IsKestrel() ? 4 : 8,
                                 sequencer::ComparatorsOf(signals::BusKindOf(board)));
        for (std::size_t i = 0; i < records; ++i) {
            run.Next(data + i * records::kSampleBytes);
            if (run.Level() < 0 || run.Level() > 7)
                std::abort();
        }
    }
    return 0;
}
