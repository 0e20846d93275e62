#pragma once

#include "exerciser/ClockTimer.h"
#include "exerciser/MasterRun.h"
#include "exerciser/PostQueue.h"
#include "exerciser/TargetRun.h"
#include "link/LinkFixture.h"
#include "sim/SimMaster.h"
#include "sim/StandardBoard.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace exertest {

using Bytes = std::vector<std::uint8_t>;

// What a run told its window.
struct Recorder : exerciser::RunObserver {
    void ResultsCleared() override { events.push_back("cleared"); }
    void TransferDone(const exerciser::Transfer& t, std::uint8_t status,
                      const std::vector<std::string>& lines) override {
        transfers.push_back(t);
        statuses.push_back(status);
        for (const auto& line : lines)
            results.push_back(line);
    }
    void IndicatorChanged(bool active) override { events.push_back(active ? "ACTIVE" : "IDLE"); }
    void CaptureStarted(std::uint32_t origin) override {
        events.push_back("capture " + std::to_string(origin));
    }
    void CaptureGrew() override { ++grew; }

    std::vector<std::string> events;
    std::vector<exerciser::Transfer> transfers;
    std::vector<std::uint8_t> statuses;
    std::vector<std::string> results;
    int grew = 0;
};

// What the host asked of the board, decoded from the frames it sent: "W802:48" a block write, "R801:1" a
// block read, "T47:248" / "t46:16" target memory writes and reads, "F23" any other function.
inline std::vector<std::string> DecodeFrames(const Bytes& bytes) {
    std::vector<std::string> log;
    std::uint32_t address = 0, count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size();) {
        const std::uint8_t op = bytes[i], operand = bytes[i + 1];
        i += 2;
        switch (op) {
        case 4:
            address = (address & ~0xFFu) | operand;
            break;
        case 6:
            address = (address & ~0xFF00u) | operand << 8;
            break;
        case 8:
            address = (address & ~0xFF0000u) | operand << 16;
            break;
        case 10:
            count = (count & ~0xFFu) | operand;
            break;
        case 12:
            count = (count & ~0xFF00u) | operand << 8;
            break;
        case 2: {
            char text[32];
            const char* kind = operand == 2    ? "W"
                               : operand == 10 ? "T"
                               : operand == 1  ? "R"
                               : operand == 9  ? "t"
                                               : "";
            if (*kind)
                std::snprintf(text, sizeof text, "%s%u:%u", kind, address, count);
            else
                std::snprintf(text, sizeof text, "F%u", operand);
            log.push_back(text);
            if (operand == 2 || operand == 10)
                i += count;
            break;
        }
        default:
            break;
        }
    }
    return log;
}

// A link to the standard simulated board on the fake clock, with the pieces a window gives a run: the
// user-interface thread (a queue the test runs) and the run timer (on the fake clock).
class ExerciserFixture : public linktest::LinkFixture {
protected:
    void SetUp() override {
        MakeFakeClockLink();
        ConnectPacket(Config(), &fakeClock);
        sim::EquipStandardBoard(*board);
        master = board->Find<sim::SimMaster>();
    }
    void TearDown() override {
        masterRun.reset();
        targetRun.reset();
        link.reset();
        queue.RunPending();
    }
    virtual sim::SimBoardConfig Config() { return {}; }

    exerciser::MasterRun& Master() {
        if (!masterRun)
            masterRun = std::make_unique<exerciser::MasterRun>(*link, messages, queue, timer, observer);
        return *masterRun;
    }
    exerciser::TargetRun& Target() {
        if (!targetRun)
            targetRun = std::make_unique<exerciser::TargetRun>(*link, messages, queue, timer, observer);
        return *targetRun;
    }

    // Runs the user-interface side until `done`: what the link posted, and the timer when only it is
    // left, moving the fake clock to it.
    bool DriveUntil(const std::function<bool()>& done, int maxSteps = 200000) {
        for (int step = 0; step < maxSteps; ++step) {
            queue.RunPending();
            if (done())
                return true;
            // A completion the link posted after the RunPending above is taken before time moves on:
            // the link is idle once it has posted, not once the run has seen it.
            if (link->IsIdle() && timer.Running()) {
                if (queue.RunPending() > 0)
                    continue;
                fakeClock.AdvanceMs(timer.MsUntilDue());
                timer.FireIfDue();
                continue;
            }
            queue.WaitForWork(2000);
        }
        return done();
    }
    // Until the run is idle and nothing it sent is still on its way.
    bool Drive(const std::function<bool()>& running) {
        return DriveUntil([&] { return !running() && link->IsIdle() && !timer.Running(); }) &&
               (queue.RunPending(), true);
    }
    bool DriveMaster() {
        return Drive([&] { return masterRun->Running(); });
    }
    bool DriveTarget() {
        return Drive([&] { return targetRun->Running(); });
    }

    std::vector<std::string> Sent() { return DecodeFrames(board->ReceivedBytes()); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        return path;
    }

    analyzer::BoardCapabilities Board() const { return link->Capabilities(); }

    exerciser::PostQueue queue;
    exerciser::ClockTimer timer{fakeClock};
    Recorder observer;
    sim::SimMaster* master = nullptr;
    testsupport::TempFolder folder;
    std::unique_ptr<exerciser::MasterRun> masterRun;
    std::unique_ptr<exerciser::TargetRun> targetRun;
};

} // namespace exertest
