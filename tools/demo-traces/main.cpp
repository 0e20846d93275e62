// quillon-demo-traces: makes the stored captures that the program opens in demo mode, from the
// simulated board.
//
//     quillon-demo-traces DATA_FOLDER
//
// writes DATA_FOLDER/DoorbellWrite.tsp (a trace setup that triggers on a memory write to the simulated
// board's doorbell register), and captures with it on a simulated Osprey PCI board: Trigger1.tra with
// the waveform and power zoom lists (opened for File > New > Waveform in demo mode) and Trigger2.tra with
// the state list (for File > New > State). The board's traffic and pace are fixed, so the files come
// out the same on every run.

#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/StderrMessageSink.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimUsbDevice.h"
#include "trace/CVantorDoc.h"
#include "trace/EventExpression.h"
#include "trace/SaveTraceModel.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceSetupFile.h"
#include "trace/TraceUpload.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void Want(trace::TraceSetup& setup, const std::string& baseName, int bits, std::uint64_t value) {
    for (auto& signal : setup.Events()) {
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (signal->baseName != baseName || k >= bits)
            continue;
        signal->SetDataBit(0, ((value >> k) & 1) != 0);
        signal->SetMaskBit(0, true);
    }
}

// E1: the address phase of a memory write to the doorbell register; L1 stores everything and triggers
// on E1.
bool DoorbellSetup(trace::TraceSetup& setup, const signals::SignalCatalogs& catalogs) {
    const signals::BusSignal* phase = catalogs.FindBusSignal("ADR/DATA");
    if (phase == nullptr)
        return false;
    setup.SetName("DoorbellWrite");
    setup.SetDescription("Memory write to the doorbell register");
    signals::InsertBusSignal(setup.Events(), nullptr, *phase, 0, 0, 8, 0, signals::kHex, false);
    Want(setup, "ADR/DATA", 1, 1);
    Want(setup, "C/BE", 4, 0x7);
    Want(setup, "AD", 32, sim::SimPciTraffic::kDoorbellAddress);
    trace::TraceLevel& l1 = setup.Level(0);
    l1.ifCondition = trace::ParseExpression("E1");
    l1.storeCondition = trace::EventExpression::All();
    l1.thenTrigger = 1;
    l1.thenGoto = 0;
    return true;
}

bool Save(trace::CVantorDoc& doc, const std::filesystem::path& path, bool waveform, bool state,
          platform::MessageSink& messages) {
    trace::SaveTraceInput input = trace::SaveTraceInput::ForDocument(doc, path, waveform, state, waveform);
    // The state listing's file opens no power zoom window: it leaves the power zoom capture out.
    if (!waveform)
        input.powerZoomRecords = nullptr;
    trace::SaveTraceModel save(input, messages);
    return save.Ok() && save.Tick();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon-demo-traces DATA_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter(clock);
    platform::MemoryProfile profile;
    platform::StderrMessageSink messages;

    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Osprey");
    config.bufferSizeK = 1;
    auto board = std::make_shared<sim::SimBoard>(config, &clock);
    board->Add<sim::SimCapture>();
    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    auto transport =
        std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
    if (!transport->Open())
        return 1;
    link.Attach(std::move(transport), 0);
    link.Identify();
    link.ReadBusConfig();
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(link.Capabilities());

    trace::TraceUpload upload(link, messages, clock, waiter);
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = link.Capabilities();
    context.messages = &messages;
    context.link = &link;
    context.analyzerUpload = &upload;
    context.clock = &clock;
    context.waiter = &waiter;
    trace::CVantorDoc doc(context, true);
    if (!DoorbellSetup(doc.Setup(), catalogs) ||
        !trace::TraceSetupFile::SaveSetupFile(doc.Setup(), folder / "DoorbellWrite.tsp", messages))
        return 1;
    doc.SetSetupName(doc.Setup().Name());

    trace::TraceCaptureRun run(link, upload, doc, clock, waiter, messages,
                               [](const std::string& text) { std::printf("%s\n", text.c_str()); });
    if (!run.Run(folder / "Trigger2.tra", 60))
        return 1;
    doc.SetDescription("Doorbell write on the simulated Osprey PCI board");
    if (!Save(doc, folder / "Trigger1.tra", true, false, messages) ||
        !Save(doc, folder / "Trigger2.tra", false, true, messages))
        return 1;
    link.Close();
    std::printf("wrote %s, %s and %s\n", (folder / "DoorbellWrite.tsp").c_str(),
                (folder / "Trigger1.tra").c_str(), (folder / "Trigger2.tra").c_str());
    return 0;
}
