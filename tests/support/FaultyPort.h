#pragma once

#include "link/SerialPort.h"
#include "link/WireCodes.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>

namespace testsupport {

// A serial line that fails once the host has written a chosen frame: from then on it falls silent (the
// board hears nothing more and nothing more arrives) or hangs up (every read and write fails), as a
// board that stopped or a cable pulled at that stage of the conversation.
class FaultyPort : public analyzer::SerialPort {
public:
    enum class Fault { Silent, HangUp };
    // Sees every write of the host; the fault begins after the first write for which it says true.
    using Trigger = std::function<bool(const std::uint8_t* data, std::size_t count)>;

    FaultyPort(std::unique_ptr<analyzer::SerialPort> inner, Fault fault, Trigger trigger)
        : inner(std::move(inner)), fault(fault), trigger(std::move(trigger)) {}

    // A trigger on the `occurrence`-th frame (1-based) that runs board function `function`.
    static Trigger OnFunction(analyzer::BoardFunction function, int occurrence = 1) {
        auto seen = std::make_shared<int>(0);
        return [=](const std::uint8_t* data, std::size_t count) {
            return count == 2 && data[0] == analyzer::Code(analyzer::FrameOpcode::Execute) &&
                   data[1] == analyzer::Code(function) && ++*seen == occurrence;
        };
    }

    const std::string& Name() const override { return inner->Name(); }
    bool ReadState(int& e) override { return inner->ReadState(e); }
    bool ApplySettings(std::uint32_t r, int& e) override { return inner->ApplySettings(r, e); }
    bool ApplyTimeouts(int& e) override { return inner->ApplyTimeouts(e); }
    bool SetRate(std::uint32_t r, int& e) override { return inner->SetRate(r, e); }
    int Read(std::uint8_t* b, std::size_t m, int& e) override {
        if (faulted && fault == Fault::HangUp) {
            e = EIO;
            return -1;
        }
        const int n = inner->Read(b, m, e);
        return faulted ? 0 : n;
    }
    bool Write(const std::uint8_t* d, std::size_t c, int& e) override {
        if (faulted) {
            if (fault == Fault::Silent)
                return true;
            e = EIO;
            return false;
        }
        const bool written = inner->Write(d, c, e);
        if (trigger && trigger(d, c))
            faulted = true;
        return written;
    }
    std::uint32_t ClearErrors() override { return inner->ClearErrors(); }
    void Close() override { inner->Close(); }

    bool Faulted() const { return faulted.load(); }

private:
    std::unique_ptr<analyzer::SerialPort> inner;
    Fault fault;
    Trigger trigger;
    std::atomic<bool> faulted{false};
};

} // namespace testsupport
