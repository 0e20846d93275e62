#include "trace/TraceCompare.h"

#include "platform/Format.h"

#include <algorithm>

namespace trace {

namespace {

// Pairs of indexes of the two lists that the edit script keeps (a diagonal run of the Myers algorithm)
// and the edits between them, as one walk.
struct Edit {
    enum Op { Keep, Remove, Add } op;
    std::int32_t a, b;
};

class Aligner {
public:
    Aligner(const std::vector<std::uint64_t>& ha, const std::vector<std::uint64_t>& hb,
            const std::vector<BusTransaction>& a, const std::vector<BusTransaction>& b)
        : ha(ha), hb(hb), a(a), b(b) {}

    bool Same(std::int32_t i, std::int32_t j) const { return ha[i] == hb[j] && a[i].SameContent(b[j]); }

    // The shortest edit script of a[a0..a1) against b[b0..b1), appended to `out`; false when it needs
    // more than `maxEdits` edits.
    bool Diff(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1, int maxEdits,
              std::vector<Edit>& out) const {
        const std::int32_t n = a1 - a0, m = b1 - b0;
        const int limit = std::min<std::int64_t>(maxEdits, std::int64_t{n} + m);
        const int offset = limit + 1;
        std::vector<std::int32_t> v(static_cast<std::size_t>(2 * limit + 3), 0);
        std::vector<std::vector<std::int32_t>> trace;
        int found = -1;
        for (int d = 0; d <= limit && found < 0; ++d) {
            // Round d reads the fronts of the round before on diagonals -d .. d.
            trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
            for (int k = -d; k <= d; k += 2) {
                std::int32_t x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                                     ? v[offset + k + 1]
                                     : v[offset + k - 1] + 1;
                std::int32_t y = x - k;
                while (x < n && y < m && Same(a0 + x, b0 + y)) {
                    ++x;
                    ++y;
                }
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    found = d;
                    break;
                }
            }
        }
        if (found < 0)
            return false;
        // Walk back through the stored fronts.
        std::vector<Edit> edits;
        std::int32_t x = n, y = m;
        for (int d = found; d > 0; --d) {
            const std::vector<std::int32_t>& prev = trace[static_cast<std::size_t>(d)];
            const int k = x - y;
            const bool down = k == -d || (k != d && prev[k - 1 + d] < prev[k + 1 + d]);
            const int prevK = down ? k + 1 : k - 1;
            const std::int32_t prevX = prev[prevK + d];
            const std::int32_t prevY = prevX - prevK;
            while (x > prevX + (down ? 0 : 1) && y > prevY + (down ? 1 : 0)) {
                --x;
                --y;
                edits.push_back({Edit::Keep, a0 + x, b0 + y});
            }
            if (down) {
                --y;
                edits.push_back({Edit::Add, -1, b0 + y});
            } else {
                --x;
                edits.push_back({Edit::Remove, a0 + x, -1});
            }
        }
        while (x > 0 && y > 0) {
            --x;
            --y;
            edits.push_back({Edit::Keep, a0 + x, b0 + y});
        }
        out.insert(out.end(), edits.rbegin(), edits.rend());
        return true;
    }

private:
    const std::vector<std::uint64_t>& ha;
    const std::vector<std::uint64_t>& hb;
    const std::vector<BusTransaction>& a;
    const std::vector<BusTransaction>& b;
};

bool TimingDiffers(const BusTransaction& a, const BusTransaction& b, const CompareOptions& options) {
    if (!options.timing)
        return false;
    auto apart = [](std::uint64_t x, std::uint64_t y) { return x > y ? x - y : y - x; };
    return apart(a.duration, b.duration) > options.timingThreshold ||
           apart(a.sincePrevious, b.sincePrevious) > options.timingThreshold;
}

} // namespace

std::uint32_t DifferingFields(const BusTransaction& a, const BusTransaction& b) {
    std::uint32_t fields = 0;
    if (a.command != b.command || a.commandCode != b.commandCode)
        fields |= kFieldCommand;
    if (a.address != b.address || a.addressModifier != b.addressModifier)
        fields |= kFieldAddress;
    if (a.data != b.data)
        fields |= kFieldData;
    if (a.end != b.end)
        fields |= kFieldEnd;
    if (a.attribute != b.attribute)
        fields |= kFieldAttribute;
    return fields;
}

std::string FieldNames(std::uint32_t fields) {
    static constexpr std::pair<std::uint32_t, const char*> kNames[] = {
        {kFieldCommand, "command"}, {kFieldAddress, "address"}, {kFieldAttribute, "attribute"},
        {kFieldData, "data"},       {kFieldEnd, "end"},         {kFieldTiming, "timing"},
    };
    std::string text;
    for (const auto& [bit, name] : kNames)
        if (fields & bit)
            text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

std::string TransactionText(const BusTransaction& t) {
    std::string text = t.command.empty() ? platform::Format("cmd %X", t.commandCode) : t.command;
    text += platform::Format(" %08llX", static_cast<unsigned long long>(t.address));
    if (t.addressModifier >= 0)
        text += platform::Format(" AM %02X", t.addressModifier);
    if (!t.data.empty()) {
        text += " data";
        const std::size_t shown = std::min<std::size_t>(t.data.size(), 8);
        for (std::size_t k = 0; k < shown; ++k)
            text += platform::Format(" %08llX", static_cast<unsigned long long>(t.data[k].data));
        if (t.data.size() > shown)
            text += platform::Format(" (+%d)", static_cast<int>(t.data.size() - shown));
    }
    text += std::string(", ") + TransactionEndText(t.end);
    return text;
}

TraceCompare TraceCompare::Run(const std::vector<BusTransaction>& a, const std::vector<BusTransaction>& b,
                               const CompareOptions& options) {
    std::vector<std::uint64_t> ha(a.size()), hb(b.size());
    std::transform(a.begin(), a.end(), ha.begin(), [](const BusTransaction& t) { return t.ContentHash(); });
    std::transform(b.begin(), b.end(), hb.begin(), [](const BusTransaction& t) { return t.ContentHash(); });
    const Aligner aligner(ha, hb, a, b);

    // The common start and end need no search.
    const auto na = static_cast<std::int32_t>(a.size()), nb = static_cast<std::int32_t>(b.size());
    std::int32_t head = 0;
    while (head < na && head < nb && aligner.Same(head, head))
        ++head;
    std::int32_t tail = 0;
    while (tail < na - head && tail < nb - head && aligner.Same(na - 1 - tail, nb - 1 - tail))
        ++tail;

    std::vector<Edit> edits;
    edits.reserve(static_cast<std::size_t>(std::max(na, nb)));
    for (std::int32_t i = 0; i < head; ++i)
        edits.push_back({Edit::Keep, i, i});
    TraceCompare result;
    if (!aligner.Diff(head, na - tail, head, nb - tail, kMaxEdits, edits)) {
        // Too different to align: pair the middles in order.
        result.approximate = true;
        const std::int32_t ma = na - tail - head, mb = nb - tail - head;
        for (std::int32_t k = 0; k < std::max(ma, mb); ++k) {
            if (k < ma && k < mb) {
                if (aligner.Same(head + k, head + k)) {
                    edits.push_back({Edit::Keep, head + k, head + k});
                } else {
                    edits.push_back({Edit::Remove, head + k, -1});
                    edits.push_back({Edit::Add, -1, head + k});
                }
            } else if (k < ma) {
                edits.push_back({Edit::Remove, head + k, -1});
            } else {
                edits.push_back({Edit::Add, -1, head + k});
            }
        }
    }
    for (std::int32_t i = 0; i < tail; ++i)
        edits.push_back({Edit::Keep, na - tail + i, nb - tail + i});

    // Steps: equal runs collapsed, a run of removals next to a run of additions paired as changes.
    std::vector<CompareStep>& steps = result.steps;
    auto keep = [&](std::int32_t i, std::int32_t j) {
        if (TimingDiffers(a[i], b[j], options)) {
            steps.push_back({CompareStep::Kind::Changed, i, j, 1, kFieldTiming});
            return;
        }
        if (!steps.empty() && steps.back().kind == CompareStep::Kind::Equal &&
            steps.back().a + steps.back().count == i && steps.back().b + steps.back().count == j) {
            ++steps.back().count;
            return;
        }
        steps.push_back({CompareStep::Kind::Equal, i, j, 1, 0});
    };
    for (std::size_t e = 0; e < edits.size();) {
        if (edits[e].op == Edit::Keep) {
            keep(edits[e].a, edits[e].b);
            ++e;
            continue;
        }
        std::vector<std::int32_t> removed, added;
        for (; e < edits.size() && edits[e].op != Edit::Keep; ++e)
            (edits[e].op == Edit::Remove ? removed : added)
                .push_back(edits[e].op == Edit::Remove ? edits[e].a : edits[e].b);
        const std::size_t paired = std::min(removed.size(), added.size());
        for (std::size_t k = 0; k < paired; ++k) {
            std::uint32_t fields = DifferingFields(a[removed[k]], b[added[k]]);
            if (TimingDiffers(a[removed[k]], b[added[k]], options))
                fields |= kFieldTiming;
            steps.push_back({CompareStep::Kind::Changed, removed[k], added[k], 1, fields});
        }
        for (std::size_t k = paired; k < removed.size(); ++k)
            steps.push_back({CompareStep::Kind::Removed, removed[k], -1, 1, 0});
        for (std::size_t k = paired; k < added.size(); ++k)
            steps.push_back({CompareStep::Kind::Added, -1, added[k], 1, 0});
    }
    result.differences = static_cast<int>(std::count_if(
        steps.begin(), steps.end(), [](const CompareStep& s) { return s.kind != CompareStep::Kind::Equal; }));
    return result;
}

int TraceCompare::NextDifference(int from) const {
    for (int s = std::max(from + 1, 0); s < static_cast<int>(steps.size()); ++s)
        if (steps[static_cast<std::size_t>(s)].kind != CompareStep::Kind::Equal)
            return s;
    return -1;
}

int TraceCompare::PreviousDifference(int from) const {
    for (int s = std::min(from, static_cast<int>(steps.size())) - 1; s >= 0; --s)
        if (steps[static_cast<std::size_t>(s)].kind != CompareStep::Kind::Equal)
            return s;
    return -1;
}

} // namespace trace
