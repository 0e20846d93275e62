#include "checks/BackplaneTestRun.h"

#include "checks/CBackplaneTestDoc.h"
#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/MessageSink.h"

namespace checks {

namespace {

using Id = analyzer::LinkCommandId;

const char* Failure(Id command) {
    return analyzer::CommandSet::Info(command).failureMessage;
}

} // namespace

bool ParseSensitivity(const std::string& text, BackplaneSensitivity& value) {
    static const char* const kNames[] = {"normal", "high", "low"};
    for (int i = 0; i < 3; ++i)
        if (text == kNames[i]) {
            value = static_cast<BackplaneSensitivity>(i);
            return true;
        }
    return false;
}

BackplaneTestRun::BackplaneTestRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                                   CBackplaneTestDoc& doc)
    : commands(link), messages(messages), doc(doc) {}

bool BackplaneTestRun::Start() {
    if (Running())
        Stop();
    currentEntry = -1;
    const int first = doc.List().NextSignal(doc.Enabled(), -1);
    if (first < 0) {
        messages.Show("One or more signals must be selected to test.");
        return false;
    }
    doc.ClearResults();
    TestSignal(first);
    return true;
}

void BackplaneTestRun::TestSignal(int entry) {
    currentEntry = entry;
    const BackplaneEntry& signal = doc.List().Entries()[static_cast<std::size_t>(entry)];
    doc.AddResult(signal.name);
    if (!commands.Run(Id::WriteBackplaneSensitivity, static_cast<std::uint32_t>(sensitivity)))
        messages.Show(Failure(Id::WriteBackplaneSensitivity));
    if (signal.testBit < 0)
        messages.Show("Invalid signal index for backplane test.");
    const BackplaneBlock drive = BackplaneSignalList::DriveBlock(signal.testBit);
    if (!commands.Write(Id::WriteBackplaneSignals, {drive.begin(), drive.end()}))
        messages.Show(Failure(Id::WriteBackplaneSignals));
    if (!commands.Run(Id::StartBackplaneTest))
        messages.Show(Failure(Id::StartBackplaneTest));
    bool failed = false;
    finished = PollStatus(failed) && !failed;
}

bool BackplaneTestRun::PollStatus(bool& failed) {
    std::uint8_t status = 0;
    failed = !commands.Read(kStatusAddress, {&status, 1});
    return !failed && (status & kBusy) == 0;
}

void BackplaneTestRun::Evaluate() {
    BackplaneBlock sense{};
    if (!commands.Read(kSenseAddress, sense)) {
        messages.Show("Error reading backplane test signal results data from analyzer.");
        return;
    }
    const int bit = doc.List().Entries()[static_cast<std::size_t>(currentEntry)].testBit;
    for (const std::string& line : doc.List().Evaluate(bit, sense))
        doc.AddResult(line);
}

int BackplaneTestRun::Tick() {
    if (!Running())
        return kNoTick;
    if (!finished) {
        bool failed = false;
        const bool done = PollStatus(failed);
        if (failed) {
            messages.Show("Error reading backplane results data from analyzer.");
            return kResultsPeriodMs;
        }
        if (!done)
            return kResultsPeriodMs;
    }
    Evaluate();
    const int next = doc.List().NextSignal(doc.Enabled(), currentEntry);
    if (next < 0) {
        Stop();
        return kNoTick;
    }
    TestSignal(next);
    return finished ? 0 : kResultsPeriodMs;
}

void BackplaneTestRun::Stop() {
    if (!commands.Run(Id::StopBackplaneTest))
        messages.Show(Failure(Id::StopBackplaneTest));
    currentEntry = -1;
    finished = false;
}

} // namespace checks
