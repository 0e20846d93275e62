#include "exerciser/TargetRun.h"

#include "exerciser/RunTimer.h"
#include "exerciser/TransferRange.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"

namespace exerciser {

namespace {

using Id = analyzer::LinkCommandId;

constexpr const char* kNoFileName = "File name must first be specified by pressing the FILE button.";

} // namespace

TargetRun::TargetRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                     platform::UiDispatcher& dispatcher, RunTimer& timer, RunObserver& observer)
    : link(link), messages(messages), timer(timer), observer(observer), steps(link, dispatcher) {}

TargetRun::~TargetRun() {
    timer.Kill();
    output.Close();
}

void TargetRun::SendSetup(const TargetSetup& wanted, const analyzer::BoardCapabilities& now) {
    steps.Send(Id::WriteTargetSetup, TargetSetupBlock(wanted, now), [this](bool ok) {
        if (!ok)
            messages.Show("Error sending target setup to analyzer.");
    });
}

bool TargetRun::Go(const TargetSetup& wanted, const analyzer::BoardCapabilities& now) {
    if (running || starting)
        return false;
    setup = wanted;
    board = now;
    failed = false;
    transfersDone = 0;
    if (!PrepareFile())
        return false;
    starting = true;
    reading = setup.Selected(TargetCommand::Read);
    steps.Send(Id::WriteTargetSetup, TargetSetupBlock(setup, board), [this](bool ok) {
        if (!ok)
            return EndWithMessage("Error sending target setup to analyzer.");
        SendData();
    });
    return true;
}

bool TargetRun::PrepareFile() {
    fileData.clear();
    filePosition = 0;
    if (!setup.FromFile())
        return true;
    if (setup.dataFile.empty()) {
        messages.Show(kNoFileName, false);
        return false;
    }
    if (setup.Selected(TargetCommand::Read)) {
        if (DataFile::Exists(setup.dataFile) && !messages.AskYesNo("File already exists. Overwrite?"))
            return false;
        if (!output.Create(setup.dataFile)) {
            messages.Show("Error creating file for master operation.", false);
            return false;
        }
        return true;
    }
    if (!DataFile::Load(setup.dataFile, fileData)) {
        messages.Show("Error opening file for target read operation.", false);
        return false;
    }
    return true;
}

void TargetRun::SendData() {
    current = setup.targetStart;
    const auto first = NextTransferLength(current, setup.targetEnd, kTargetBlockBytes);
    if (!first) {
        starting = false;
        output.Close();
        messages.Show("End Address must be >= Start Address.", false);
        return;
    }
    length = *first;
    if (!fileData.empty() && RangeExceeds(setup.targetStart, setup.targetEnd, fileData.size()) &&
        !messages.AskYesNo(FileLengthQuestion(static_cast<std::uint32_t>(fileData.size()),
                                              RangeLengthLow(setup.targetStart, setup.targetEnd)))) {
        starting = false;
        output.Close();
        return;
    }
    steps.Send(Id::WriteTargetAddress, TargetDataHeader(setup), [this](bool ok) {
        if (!ok)
            return EndWithMessage("Error sending target setup to analyzer.");
        if (reading)
            return Started();
        SendWriteBlock(true);
    });
}

void TargetRun::SendWriteBlock(bool first) {
    auto block = TargetWriteBlock(fileData, filePosition, setup.dataValue);
    steps.Send(
        Id::WriteTargetMemory, std::move(block),
        [this, first](bool ok) {
            if (!ok && first)
                return EndWithMessage("Error writing target data to analyzer.");
            if (!ok)
                messages.Show("Error sending target data to analyzer.");
            if (first)
                return Started();
            timer.Start(kTransferMs, [this] { Tick(); });
        },
        static_cast<std::uint32_t>(current), length);
}

void TargetRun::Started() {
    starting = false;
    running = true;
    SetIndicator(true);
    if (reading) {
        capture.Start();
        observer.CaptureStarted(static_cast<std::uint32_t>(setup.targetStart));
    }
    timer.Start(kTransferMs, [this] { Tick(); });
}

void TargetRun::Tick() {
    if (!running)
        return;
    if (!reading)
        return Advance();
    steps.Read(Id::ReadTargetMemory, static_cast<std::uint32_t>(current), length, 0,
               [this](bool ok, const std::vector<std::uint8_t>& bytes) {
                   if (!ok) {
                       failed = true;
                       messages.Show("Error reading target data from analyzer.");
                       return Stop();
                   }
                   if (capture.Append(bytes.data(), length)) {
                       output.WriteLine(bytes.data(), length);
                       observer.CaptureGrew();
                   }
                   Advance();
               });
}

void TargetRun::Advance() {
    ++transfersDone;
    const std::uint64_t next = current + length;
    const auto nextLength =
        next < current ? std::nullopt : NextTransferLength(next, setup.targetEnd, kTargetBlockBytes);
    current = next;
    if (!nextLength) {
        output.Close();
        running = false;
        SetIndicator(false);
        return;
    }
    length = *nextLength;
    steps.Send(Id::WriteTargetAddress, TargetDataHeader(setup), [this](bool ok) {
        if (!ok) {
            failed = true;
            messages.Show("Error sending target address to analyzer.");
            return Stop();
        }
        if (!reading)
            return SendWriteBlock(false);
        timer.Start(kTransferMs, [this] { Tick(); });
    });
}

void TargetRun::EndWithMessage(const char* message) {
    failed = true;
    starting = false;
    output.Close();
    messages.Show(message);
}

void TargetRun::Stop() {
    timer.Kill();
    output.Close();
    running = false;
    starting = false;
    steps.Cancel();
    SetIndicator(false);
}

void TargetRun::SetIndicator(bool active) {
    observer.IndicatorChanged(active);
}

} // namespace exerciser
