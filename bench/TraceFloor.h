#pragma once

// The baselines of the trace benchmarks: reading a trace data file's bytes, and the parse floor (its
// sample lines parsed into records by the plainest loop that does only that). Figures of the trace
// benchmarks are given as ratios to these, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Baseline 1: the file's bytes read into memory.
inline double ReadBytes(const std::filesystem::path& path) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file))
        total += got;
    std::fclose(file);
    benchmark::DoNotOptimize(total);
    return Seconds(start);
}

// Baseline 2, the parse floor: the sample lines parsed into 18-byte records by the plainest loop that
// does only that (no checks beyond finding the trace data header).
inline double ParseFloor(const std::filesystem::path& path, int before, int samples,
                         std::vector<std::uint8_t>& records) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    records.assign(static_cast<std::size_t>(samples) * 18, 0);
    bool inData = false;
    std::size_t count = 0;
    std::size_t rest = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data() + rest, 1, buffer.size() - rest, file);
        const char* p = buffer.data();
        const char* end = p + rest + got;
        if (got == 0 && rest == 0)
            break;
        for (;;) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (lf == nullptr && got != 0)
                break;
            const char* lineEnd = lf != nullptr ? lf : end;
            if (!inData) {
                inData = lineEnd - p > 12 && std::memcmp(p, "\"Trace Data\"", 12) == 0;
            } else if (p < lineEnd && *p != '"' && *p != '\r') {
                long values[19];
                for (int f = 0; f < 19 && p < lineEnd; ++f) {
                    const bool negative = *p == '-';
                    p += negative;
                    long v = 0;
                    while (*p >= '0' && *p <= '9')
                        v = v * 10 + (*p++ - '0');
                    values[f] = negative ? -v : v;
                    ++p; // the comma
                }
                const std::size_t index = static_cast<std::size_t>(values[0] + before);
                std::uint8_t* record = records.data() + index * 18;
                for (int k = 0; k < 18; ++k)
                    record[k] = static_cast<std::uint8_t>(values[k + 1]);
                ++count;
            }
            if (lf == nullptr) {
                p = end;
                break;
            }
            p = lf + 1;
        }
        rest = static_cast<std::size_t>(end - p);
        std::memmove(buffer.data(), p, rest);
        if (got == 0)
            break;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(records.data());
    return Seconds(start);
}

} // namespace
