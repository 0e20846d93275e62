#include "checks/AnomalyDetectionRun.h"

#include "checks/CAnomalyDetectionDoc.h"
#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/MessageSink.h"

#include <cstdlib>

namespace checks {

namespace {

using Id = analyzer::LinkCommandId;

const char* Failure(Id command) {
    return analyzer::CommandSet::Info(command).failureMessage;
}

} // namespace

AnomalyDetectionRun::AnomalyDetectionRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                                         CAnomalyDetectionDoc& doc, std::function<int()> random)
    : commands(link), messages(messages), doc(doc), random(std::move(random)) {
    if (!this->random)
        this->random = [] { return std::rand() % 32768; };
}

AnomalyDetectionRun::~AnomalyDetectionRun() = default;

bool AnomalyDetectionRun::SendChecklist() {
    const ChecklistMask mask = doc.DisableMask();
    if (commands.Write(Id::WriteAnomalyChecklist, {mask.begin(), mask.end()}))
        return true;
    messages.Show(Failure(Id::WriteAnomalyChecklist));
    return false;
}

void AnomalyDetectionRun::Start() {
    if (running)
        Stop();
    doc.ClearViolations();
    SendChecklist();
    if (!commands.Run(Id::StartAnomalyDetection))
        messages.Show(Failure(Id::StartAnomalyDetection));
    running = true;
}

int AnomalyDetectionRun::DemoResult() {
    const int v = 50 * random() / 32767;
    return v <= 25 ? 0 : v - 25;
}

int AnomalyDetectionRun::Tick() {
    if (!running)
        return 0;
    int found = 0;
    if (commands.Link().IsDemoMode()) {
        found = DemoResult();
    } else {
        std::uint8_t result = 0;
        if (!commands.Read(kResultAddress, {&result, 1})) {
            messages.Show("Error reading anomaly results data from analyzer.");
            // Nothing more can come from a vanished board: the run ends after the message.
            if (commands.Link().LineGone())
                running = false;
            return 0;
        }
        found = result;
    }
    // A number beyond the list is nothing the window could name; it is not kept.
    if (found > 0 && found <= doc.List().CheckCount())
        doc.AddViolation(found);
    else
        found = 0;
    return found;
}

void AnomalyDetectionRun::Stop() {
    if (!running)
        return;
    running = false;
    if (!commands.Run(Id::StopAnomalyDetection))
        messages.Show(Failure(Id::StopAnomalyDetection));
}

} // namespace checks
