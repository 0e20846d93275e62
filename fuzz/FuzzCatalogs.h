#pragma once

// The small PCI-like board and catalogs that the trace fuzzers build their documents on.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/SignalCatalogs.h"

#include <array>
#include <string>

namespace fuzzing {

inline const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 1);

inline signals::BusSignal Bus(const char* name, int bits, int sampleBit, std::array<int, 3> show) {
    signals::BusSignal b;
    b.name = name;
    b.highBit = bits - 1;
    b.sampleBit = sampleBit;
    b.show = show;
    return b;
}

// A small PCI-like catalog, so that every input gets a fresh document quickly: AD[31:0], C/BE[3:0],
// FRAME, the hidden TIME stamp and a COMMAND decoded over C/BE.
inline const signals::SignalCatalogs& Catalogs() {
    static const signals::SignalCatalogs catalogs = [] {
        signals::SignalCatalogs built;
        built.BusSignals() = {Bus("AD", 32, 0, {1, 1, 1}), Bus("C/BE", 4, 64, {1, 1, 1}),
                              Bus("FRAME", 1, 72, {1, 1, 1}), Bus("ADR/DATA", 1, 95, {2, 2, 2}),
                              Bus("TIME", 18, 110, {6, 6, 2})};
        signals::DecodedSignal command;
        command.name = "COMMAND";
        command.decodeKind = signals::DecodeKind::Command;
        command.show = {1, 1, 1};
        command.anchor = "AD[31:0]";
        for (int value = 0; value < 16; ++value) {
            signals::DecodePattern pattern;
            pattern.name = "C" + std::to_string(value);
            for (int k = 0; k < 4; ++k)
                pattern.bits[64 + k] = ((value >> k) & 1) != 0 ? signals::kBitOne : signals::kBitZero;
            command.patterns.push_back(pattern);
        }
        signals::DecodedSignal time;
        time.name = "TIME";
        time.decodeKind = signals::DecodeKind::TimeStamp;
        time.show = {0, 1, 2};
        time.anchor = "AD[31:0]";
        signals::DecodePattern stamp;
        stamp.name = "000000";
        for (int k = 0; k < 18; ++k)
            stamp.bits[110 + k] = signals::kDontCare;
        time.patterns.push_back(stamp);
        signals::DecodedSignal accum = time;
        accum.name = "ACCUM";
        accum.decodeKind = signals::DecodeKind::Accum;
        built.DecodedSignals() = {command, time, accum};
        return built;
    }();
    return catalogs;
}

} // namespace fuzzing
