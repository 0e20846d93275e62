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
    struct Callbacks {
        std::vector<std::uint8_t> codes;
        std::vector<sim::SimRegion> regions;
        std::function<void(std::uint8_t code)> run;
        std::function<void(std::uint8_t code, std::uint32_t distance, std::uint32_t count,
                           std::uint8_t* records)>
            readSamples;
        std::function<void(std::uint32_t address, std::uint32_t count)> beforeRead;
        std::function<void(std::uint32_t address, std::uint32_t count)> afterWrite;
    };

    CallbackFunction(sim::SimBoard&, Callbacks callbacks) : callbacks(std::move(callbacks)) {}

    std::vector<std::uint8_t> Codes() const override { return callbacks.codes; }
    std::vector<sim::SimRegion> Regions() const override { return callbacks.regions; }
    void Run(std::uint8_t code) override {
        if (callbacks.run)
            callbacks.run(code);
    }
    void ReadSamples(std::uint8_t code, std::uint32_t distance, std::uint32_t count,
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

// Answers the board's four sample reads (codes 3, 5, 35 and 36) with `reader`.
inline CallbackFunction& AddSampleReader(
    sim::SimBoard& board,
    std::function<void(std::uint8_t code, std::uint32_t distance, std::uint32_t count, std::uint8_t* records)>
        reader) {
    CallbackFunction::Callbacks callbacks;
    callbacks.codes = {3, 5, 35, 36};
    callbacks.readSamples = std::move(reader);
    return board.Add<CallbackFunction>(std::move(callbacks));
}

} // namespace testsupport
