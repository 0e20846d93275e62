#pragma once

#include "trace/BusTransaction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trace {

// What differs between two transactions paired by the alignment.
enum TransactionField : std::uint32_t {
    kFieldCommand = 1,
    kFieldAddress = 2,
    kFieldData = 4,
    kFieldEnd = 8,
    kFieldAttribute = 16,
    kFieldTiming = 32,
};

struct CompareOptions {
    // Flag transactions whose duration, or time since the transaction before, differs by more than the
    // threshold (in the traces' time unit, ns).
    bool timing = false;
    std::uint64_t timingThreshold = 0;
};

// One step of the alignment: a run of equal transactions, one transaction of A changed into one of B,
// one removed from A, or one added in B.
struct CompareStep {
    enum class Kind { Equal, Changed, Removed, Added };
    Kind kind = Kind::Equal;
    std::int32_t a = -1;      // the transaction's index in A (the run's first for Equal); -1 for Added
    std::int32_t b = -1;      // in B; -1 for Removed
    std::int32_t count = 1;   // the length of an Equal run
    std::uint32_t fields = 0; // TransactionField bits of a Changed step
};

// Two traces compared transaction by transaction: the two lists aligned by a shortest edit script over
// the transactions' content (command, address, attribute, data and end, not their samples or times), so
// that a run shifted in time or stretched by wait states still lines up. A removed transaction next to an
// added one becomes one changed transaction with the fields that differ.
class TraceCompare {
public:
    static TraceCompare Run(const std::vector<BusTransaction>& a, const std::vector<BusTransaction>& b,
                            const CompareOptions& options = {});

    const std::vector<CompareStep>& Steps() const { return steps; }
    // The steps that are not Equal runs.
    int DifferenceCount() const { return differences; }
    bool Equal() const { return differences == 0; }
    // True when the traces differ so much that the alignment was given up past the common start and end
    // and the rest paired in order.
    bool Approximate() const { return approximate; }

    // The step of the next difference after step `from` (-1 for the first); -1 when there is none.
    int NextDifference(int from) const;
    // The step of the difference before step `from` (the step count for the last); -1 when there is none.
    int PreviousDifference(int from) const;

    // Most steps the edit script may have before the alignment is given up (the memory it takes grows with
    // their square).
    static constexpr int kMaxEdits = 2000;

private:
    std::vector<CompareStep> steps;
    int differences = 0;
    bool approximate = false;
};

// The fields in which two transactions differ, timing left out.
std::uint32_t DifferingFields(const BusTransaction& a, const BusTransaction& b);
// "command, address, data" for the fields set.
std::string FieldNames(std::uint32_t fields);
// One transaction as text: command, address (with the modifier on VME), data phases and end.
std::string TransactionText(const BusTransaction& t);

} // namespace trace
