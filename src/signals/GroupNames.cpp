#include "signals/GroupNames.h"

#include "platform/Format.h"
#include "signals/SignalList.h"

namespace signals {

namespace {

// "%d" for a run of one bit, "%d:%d" (last, first) for a longer one.
std::string RunText(int first, int last) {
    return first == last ? platform::Format("%d", last) : platform::Format("%d:%d", last, first);
}

} // namespace

std::string BuildGroupName(const SignalList& list, std::size_t first, std::size_t end) {
    if (first >= end || first >= list.Size())
        return {};
    const SignalDef& head = list[first];
    std::string name = head.baseName;
    if (head.bitIndex != -1)
        name += "[";
    int runFirst = head.bitIndex;
    int runLast = head.bitIndex;
    const std::string* runBase = &head.baseName;
    for (std::size_t i = first + 1; i < end && i < list.Size(); ++i) {
        const SignalDef& m = list[i];
        if (m.baseName == *runBase) {
            // Bit indexes come from files too; the widened sum cannot overflow at the int's end.
            if (static_cast<long long>(m.bitIndex) == static_cast<long long>(runLast) + 1) {
                runLast = m.bitIndex;
                continue;
            }
            name += RunText(runFirst, runLast) + ",";
        } else {
            if (runLast != -1)
                name += RunText(runFirst, runLast) + "]," + m.baseName;
            else
                name += "," + m.baseName;
            if (m.bitIndex != -1)
                name += "[";
        }
        runBase = &m.baseName;
        runFirst = runLast = m.bitIndex;
    }
    if (runLast != -1)
        name += RunText(runFirst, runLast) + "]";
    return name;
}

} // namespace signals
