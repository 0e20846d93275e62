#pragma once

#include "link/SerialPort.h"

#include <atomic>
#include <memory>

namespace testsupport {

// A serial line that counts the reads and writes made on it, so a test can tell whether the reader still
// runs, when the worker has looked again and what the host had sent by a given moment. It can also
// report line errors and a network round trip of the test's choosing.
class CountingPort : public analyzer::SerialPort {
public:
    explicit CountingPort(std::unique_ptr<analyzer::SerialPort> inner) : inner(std::move(inner)) {}
    const std::string& Name() const override { return inner->Name(); }
    bool ReadState(int& e) override { return inner->ReadState(e); }
    bool ApplySettings(std::uint32_t r, int& e) override { return inner->ApplySettings(r, e); }
    bool ApplyTimeouts(int& e) override { return inner->ApplyTimeouts(e); }
    bool SetRate(std::uint32_t r, int& e) override { return inner->SetRate(r, e); }
    int Read(std::uint8_t* b, std::size_t m, int& e) override {
        const int n = inner->Read(b, m, e);
        ++reads;
        if (n < 0)
            ++failedReads;
        return n;
    }
    bool Write(const std::uint8_t* d, std::size_t c, int& e) override {
        ++writes;
        return inner->Write(d, c, e);
    }
    std::uint32_t ClearErrors() override { return inner->ClearErrors() | reportedErrors; }
    int RoundTripMs() const override {
        return reportedRoundTripMs ? reportedRoundTripMs.load() : inner->RoundTripMs();
    }
    void Close() override { inner->Close(); }

    std::atomic<int> reads{0};
    std::atomic<int> failedReads{0};
    std::atomic<int> writes{0};
    std::atomic<std::uint32_t> reportedErrors{0};
    std::atomic<int> reportedRoundTripMs{0};

private:
    std::unique_ptr<analyzer::SerialPort> inner;
};

} // namespace testsupport
