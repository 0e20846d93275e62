#include "trace/TimeText.h"

#include "platform/Format.h"

namespace trace {

namespace {

using Count = unsigned long long;

// A leading group with up to three digits of the next group: one digit after the point when the
// leading group has three digits, two for two, three for one. Fractions are cut, not rounded.
std::string GroupText(Count lead, Count next, const char* unit) {
    if (lead > 99) {
        return platform::Format("%llu.%01llu%s", lead, next / 100, unit);
    }
    if (lead > 9) {
        return platform::Format("%llu.%02llu%s", lead, next / 10, unit);
    }
    return platform::Format("%llu.%03llu%s", lead, next, unit);
}

} // namespace

std::string TimeText(std::uint64_t value, bool picoseconds) {
    Count v = value;
    if (picoseconds) {
        Count ms = v / 1000000000ULL;
        Count us = (v / 1000000ULL) % 1000;
        Count ns = (v / 1000) % 1000;
        Count ps = v % 1000;
        if (ms > 0) {
            return GroupText(ms, us, "ms");
        }
        if (us > 0) {
            return GroupText(us, ns, "us");
        }
        // The nanosecond text keeps its fraction even when there are fewer than 10 ns: 0.500ns.
        return GroupText(ns, ps, "ns");
    }

    Count s = v / 1000000000ULL;
    Count ms = (v / 1000000ULL) % 1000;
    Count us = (v / 1000) % 1000;
    Count ns = v % 1000;
    if (s > 999) {
        return platform::Format("%llus", s);
    }
    if (s > 0) {
        return GroupText(s, ms, "s");
    }
    if (ms > 0) {
        return GroupText(ms, us, "ms");
    }
    if (us > 0) {
        return GroupText(us, ns, "us");
    }
    return platform::Format("%lluns", ns);
}

} // namespace trace
