#pragma once

#include "sim/SimBoard.h"
#include "sim/SimFunction.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// A simulated board function made of callbacks, for a test that needs a board behaviour of its own
// (sample records of a known pattern, a status that stays busy) without a class for it. It answers the
// codes and owns the regions it is given; a callback left empty does nothing.
class CallbackFunction : public sim::SimFunction {
public:
    using Function = analyzer::BoardFunction;
    using SampleReader = std::function<void(Function code, std::uint32_t distance, std::uint32_t count,
                                            std::uint8_t* records)>;
    struct Callbacks {
        std::vector<Function> codes;
        std::vector<sim::SimRegion> regions;
        std::function<void(Function code)> run;
        SampleReader readSamples;
        std::function<void(std::uint32_t address, std::uint32_t count)> beforeRead;
        std::function<void(std::uint32_t address, std::uint32_t count)> afterWrite;
    };

    CallbackFunction(sim::SimBoard&, Callbacks callbacks) : callbacks(std::move(callbacks)) {}

    std::vector<Function> Codes() const override { return callbacks.codes; }
    std::vector<sim::SimRegion> Regions() const override { return callbacks.regions; }
    void Run(Function code) override {
        if (callbacks.run)
            callbacks.run(code);
    }
    void ReadSamples(Function code, std::uint32_t distance, std::uint32_t count,
                     std::uint8_t* records) override {
        if (callbacks.readSamples)
            callbacks.readSamples(code, distance, count, records);
    }
    void BeforeRead(std::uint32_t address, std::uint32_t count) override {
        if (callbacks.beforeRead)
            callbacks.beforeRead(address, count);
    }
    void AfterWrite(std::uint32_t address, std::uint32_t count) override {
        if (callbacks.afterWrite)
            callbacks.afterWrite(address, count);
    }

private:
    Callbacks callbacks;
};

// Answers the board's four sample reads (before and from the trigger, both power zoom halves) with
// `reader`.
inline CallbackFunction& AddSampleReader(sim::SimBoard& board, CallbackFunction::SampleReader reader) {
    using F = analyzer::BoardFunction;
    CallbackFunction::Callbacks callbacks;
    callbacks.codes = {F::ReadSamplesBeforeTrigger, F::ReadSamplesFromTrigger, F::ReadPowerZoomFirst,
                       F::ReadPowerZoomSecond};
    callbacks.readSamples = std::move(reader);
    return board.Add<CallbackFunction>(std::move(callbacks));
}

} // namespace testsupport
