#include "config/ComplianceRun.h"

#include "config/CComplianceDoc.h"
#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/MessageSink.h"

#include <span>

namespace config {

namespace {

using analyzer::LinkCommandId;

constexpr std::uint8_t kNoInstruction = 0, kWithInstruction = 1, kContinue = 3, kSkip = 5;
constexpr std::uint8_t kRunning = 0x80, kPassedBit = 0x01, kFailedBit = 0x02;

} // namespace

ComplianceRun::ComplianceRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                             CComplianceDoc& doc, ComplianceRunHost host)
    : link(link), messages(messages), doc(doc), host(std::move(host)), checklist(doc.ReadChecklist()) {}

bool ComplianceRun::Send(std::unique_ptr<analyzer::LinkCommand> command) {
    const char* failure = analyzer::CommandSet::Info(command->command).failureMessage;
    if (link.RunAndWait(std::move(command)) == analyzer::kSuccess)
        return true;
    messages.Show(failure, true);
    return false;
}

void ComplianceRun::SendControl(std::uint8_t value) {
    auto control = link.CreateCommand(LinkCommandId::WriteComplianceControl);
    control->param[0] = value;
    Send(std::move(control));
}

void ComplianceRun::SetTimer(bool on) {
    timerOn = on;
    if (host.setTimer)
        host.setTimer(on);
}

bool ComplianceRun::Go(bool deviceFound, bool findFirst) {
    if (running)
        return false;
    if (!deviceFound) {
        messages.Show(findFirst ? "Select Find before starting test." : "No device was found - select Find.",
                      true);
        return false;
    }
    const int first = NextCheckedTest(checklist, doc.Flags(), -1);
    if (first < 0) {
        messages.Show("One or more tests must be selected to execute.", true);
        return false;
    }
    running = true;
    if (host.setIndicator)
        host.setIndicator(RunIndicator::Testing);
    lines.clear();
    doc.ClearResults();
    RunTest(first);
    return true;
}

void ComplianceRun::RunNext(int after) {
    const int next = NextCheckedTest(checklist, doc.Flags(), after);
    if (next < 0)
        Stop();
    else
        RunTest(next);
}

void ComplianceRun::RunTest(int entry) {
    current = entry;
    const ChecklistEntry& test = checklist.Entries()[static_cast<std::size_t>(entry)];
    ComplianceResult result;
    result.id = ComplianceTestId::FromLine(test.text);
    result.description = test.description;

    auto id = link.CreateCommand(LinkCommandId::WriteComplianceTestId);
    id->bytes.assign(result.id.bytes.begin(), result.id.bytes.end());
    Send(std::move(id));
    lines.push_back(result);
    if (host.lineChanged)
        host.lineChanged(static_cast<int>(lines.size()) - 1);
    const bool instructed = !test.instruction.empty();
    SendControl(instructed ? kWithInstruction : kNoInstruction);
    // A test that did not start leaves the run waiting for Stop.
    if (!Send(link.CreateCommand(LinkCommandId::StartComplianceTest)))
        return;
    InstructionAnswer answer = InstructionAnswer::Continue;
    if (instructed) {
        answer = host.askInstruction ? host.askInstruction(test.instruction) : InstructionAnswer::Continue;
        if (answer != InstructionAnswer::Stop)
            SendControl(answer == InstructionAnswer::Continue ? kContinue : kSkip);
    }
    switch (answer) {
    case InstructionAnswer::Continue:
        SetTimer(true);
        break;
    case InstructionAnswer::Skip: {
        Send(link.CreateCommand(LinkCommandId::StopComplianceTest));
        ComplianceResult skipped = lines.back();
        skipped.status = ComplianceResult::Skipped;
        Finish(skipped);
        break;
    }
    case InstructionAnswer::Stop:
        Stop();
        break;
    }
}

void ComplianceRun::Finish(const ComplianceResult& result) {
    lines.back() = result;
    if (host.lineChanged)
        host.lineChanged(static_cast<int>(lines.size()) - 1);
    doc.AddResult(result);
    RunNext(current);
}

void ComplianceRun::Tick() {
    if (!timerOn)
        return;
    // A link without a board transfers nothing: the 1 it was set to reads as passed.
    std::uint8_t status = kPassedBit;
    auto read = link.CreateCommand(LinkCommandId::ReadBlock);
    read->param[0] = kStatusAddress;
    read->param[1] = 1;
    read->destination = std::span<std::uint8_t>(&status, 1);
    if (link.RunAndWait(std::move(read)) != analyzer::kSuccess) {
        SetTimer(false);
        messages.Show("Error reading test status from analyzer.", true);
        Stop();
        return;
    }
    if (status & kRunning)
        return;
    SetTimer(false);
    if ((status & (kPassedBit | kFailedBit)) == 0) {
        messages.Show("Unknown test status from analyzer.", true);
        Stop();
        return;
    }
    ComplianceResult result = lines.back();
    result.status = (status & kPassedBit) ? ComplianceResult::Passed : ComplianceResult::Failed;
    result.failureCode = (status >> 3) & 0x0F;
    Finish(result);
}

void ComplianceRun::Stop() {
    SetTimer(false);
    Send(link.CreateCommand(LinkCommandId::StopComplianceTest));
    running = false;
    if (host.setIndicator)
        host.setIndicator(RunIndicator::Idle);
}

void ComplianceRun::ShowLoaded(const std::vector<ComplianceResult>& results) {
    lines = results;
    if (host.setIndicator)
        host.setIndicator(RunIndicator::Saved);
}

} // namespace config
