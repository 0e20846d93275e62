#include "exerciser/MasterRun.h"

#include "exerciser/MasterBlocks.h"
#include "exerciser/RunTimer.h"
#include "exerciser/TransferRange.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"

#include <algorithm>

namespace exerciser {

namespace {

using Id = analyzer::LinkCommandId;

constexpr const char* kNoFileName = "File name must first be specified by pressing the FILE button.";

} // namespace

MasterRun::MasterRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                     platform::UiDispatcher& dispatcher, RunTimer& timer, RunObserver& observer)
    : link(link), messages(messages), timer(timer), observer(observer), steps(link, dispatcher) {}

MasterRun::~MasterRun() {
    // The window goes: its timer with it, the file closed, and no stop command.
    timer.Kill();
    output.Close();
}

bool MasterRun::Go(const MasterCommand& wanted, const analyzer::BoardCapabilities& now) {
    if (running)
        return false;
    command = wanted;
    board = now;
    results.clear();
    observer.ResultsCleared();
    transfersDone = 0;
    transfersNotPassed = 0;
    failed = false;
    repeat = RepeatCount(command.repeat);
    if (!PrepareFile())
        return false;

    current = command.start;
    const auto first = NextTransferLength(current, command.end, kMasterTransferLimit);
    if (!first) {
        output.Close();
        messages.Show("End Address must be >= Start Address.", false);
        return false;
    }
    length = *first;
    if (!fileData.empty() && RangeExceeds(command.start, command.end, fileData.size()) &&
        !messages.AskYesNo(FileLengthQuestion(static_cast<std::uint32_t>(fileData.size()),
                                              RangeLengthLow(command.start, command.end)))) {
        output.Close();
        return false;
    }
    running = true;
    SendSetup();
    return true;
}

bool MasterRun::PrepareFile() {
    fileData.clear();
    filePosition = 0;
    if (command.DataType() != MasterDataType::File)
        return true;
    if (command.dataFile.empty()) {
        messages.Show(kNoFileName, false);
        return false;
    }
    if (command.Selected(MasterOperation::Read)) {
        if (DataFile::Exists(command.dataFile) && !messages.AskYesNo("File already exists. Overwrite?"))
            return false;
        if (!output.Create(command.dataFile)) {
            messages.Show("Error creating file for master operation.", false);
            return false;
        }
        return true;
    }
    if (!DataFile::Load(command.dataFile, fileData)) {
        messages.Show("Error opening file for master read operation.", false);
        return false;
    }
    return true;
}

void MasterRun::SendSetup() {
    const auto data = fileData.empty() ? ValueData(command.dataValue) : NextFileData(fileData, filePosition);
    steps.Send(Id::WriteMasterSetup, MasterSetupBlock(command, board, length, data), [this](bool ok) {
        if (!ok)
            return Fail("Error sending master setup to analyzer.");
        if (!board.IsPciXMode())
            return SendControl();
        steps.Send(Id::WriteMasterAttributes, MasterAttributeBlock(command), [this](bool sent) {
            if (!sent)
                return Fail("Error sending master attributes to analyzer.");
            SendControl();
        });
    });
}

void MasterRun::SendControl() {
    capturing = command.Selected(MasterOperation::Read);
    code = MasterControlCode(command.command);
    steps.Send(
        Id::WriteMasterControl, {},
        [this](bool ok) {
            if (!ok)
                return Fail("Error sending master control to analyzer.");
            SetIndicator(true);
            SendGo();
        },
        code);
}

void MasterRun::SendGo() {
    steps.Send(Id::ExerciserGo, {}, [this](bool ok) {
        if (!ok) {
            failed = true;
            messages.Show("Error sending exerciser go command to analyzer.");
            return StopSequence();
        }
        if (capturing) {
            capture.Start();
            observer.CaptureStarted(static_cast<std::uint32_t>(command.start));
        }
        StartPolling();
    });
}

void MasterRun::StartPolling() {
    timer.Start(kPollMs, [this] { Poll(); });
    Poll();
}

void MasterRun::Poll() {
    if (!running || polling)
        return;
    polling = true;
    steps.Read(Id::ReadBlock, kMasterStatusAddress, 1, kStatusPass,
               [this](bool ok, const std::vector<std::uint8_t>& b) {
                   polling = false;
                   if (!ok) {
                       timer.Kill();
                       failed = true;
                       messages.Show("Error reading master status from analyzer.");
                       return StopSequence();
                   }
                   StatusRead(b[0]);
               });
}

void MasterRun::StatusRead(std::uint8_t status) {
    if (!MasterStatusFinal(status)) {
        if (!timer.Running())
            timer.Start(kPollMs, [this] { Poll(); });
        return;
    }
    timer.Kill();
    const auto lines = MasterStatusLines(status);
    results.insert(results.end(), lines.begin(), lines.end());
    ++transfersDone;
    if ((status & 7) != kStatusPass)
        ++transfersNotPassed;
    observer.TransferDone({current, length}, status, lines);
    if (!capturing)
        return NextTransfer();
    steps.Read(Id::ReadBlock, kMasterDataAddress, kMasterDataBytes, 0,
               [this](bool ok, const std::vector<std::uint8_t>& b) {
                   if (!ok) {
                       failed = true;
                       messages.Show("Error reading master data from analyzer.");
                       return StopSequence();
                   }
                   DataRead(b);
               });
}

void MasterRun::DataRead(const std::vector<std::uint8_t>& bytes) {
    if (capture.Append(bytes.data(), length)) {
        output.WriteLine(bytes.data(), length);
        observer.CaptureGrew();
    }
    NextTransfer();
}

void MasterRun::NextTransfer() {
    const std::uint64_t next = current + length;
    // A range that ends at the top of the address space is done once the address wraps.
    auto nextLength =
        next < current ? std::nullopt : NextTransferLength(next, command.end, kMasterTransferLimit);
    current = next;
    if (!nextLength) {
        if (--repeat <= 0)
            return Finish();
        filePosition = 0;
        current = command.start;
        nextLength = NextTransferLength(current, command.end, kMasterTransferLimit);
    }
    length = *nextLength;
    steps.Send(
        Id::WriteMasterControl, {},
        [this](bool ok) {
            if (!ok)
                messages.Show("Error sending master control to analyzer.");
            SendAddress();
        },
        static_cast<std::uint32_t>(code | kContinueBit));
}

void MasterRun::SendAddress() {
    steps.Send(Id::WriteMasterAddress, MasterAddressRecord(current, length), [this](bool ok) {
        if (!ok) {
            failed = true;
            messages.Show("Error sending master address to analyzer.");
            return StopSequence();
        }
        if (fileData.empty())
            return SendTransferGo();
        const auto data = NextFileData(fileData, filePosition);
        steps.Send(Id::WriteMasterFileData, {data.begin(), data.end()}, [this](bool sent) {
            if (!sent)
                messages.Show("Error sending master file data to analyzer.");
            SendTransferGo();
        });
    });
}

void MasterRun::SendTransferGo() {
    steps.Send(Id::ExerciserGo, {}, [this](bool ok) {
        if (!ok) {
            failed = true;
            messages.Show("Error sending exerciser go command to analyzer.");
            return StopSequence();
        }
        StartPolling();
    });
}

void MasterRun::Finish() {
    output.Close();
    running = false;
    SetIndicator(false);
}

// A failure before the run started: nothing more is sent.
void MasterRun::Fail(const std::string& message) {
    failed = true;
    running = false;
    output.Close();
    messages.Show(message);
    SetIndicator(false);
}

void MasterRun::Stop() {
    StopSequence();
}

void MasterRun::StopSequence() {
    timer.Kill();
    output.Close();
    running = false;
    polling = false;
    steps.Cancel();
    SetIndicator(false);
    steps.Send(Id::ExerciserStop, {}, [this](bool ok) {
        if (!ok)
            messages.Show("Error sending exerciser stop command to analyzer.");
    });
}

void MasterRun::SetIndicator(bool active) {
    observer.IndicatorChanged(active);
}

} // namespace exerciser
