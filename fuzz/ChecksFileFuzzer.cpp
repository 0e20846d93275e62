// Feeds arbitrary bytes to the anomaly file and backplane test file readers on every list, and to the
// backplane wiring options: none may crash, hang or read outside what it allocated, and a document
// read from any bytes must give its mask, its result lines and a sense evaluation without fault.
#include "checks/BackplaneSignalList.h"
#include "checks/CAnomalyDetectionDoc.h"
#include "checks/CBackplaneTestDoc.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimFaultOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;

    for (const checks::AnomalyChecklist* list :
         {&checks::AnomalyChecklist::Pci(), &checks::AnomalyChecklist::Vme()}) {
        checks::CAnomalyDetectionDoc doc(*list);
        doc.LoadBytes(bytes, sink);
        const checks::ChecklistMask mask = doc.DisableMask();
        (void)mask;
        std::vector<bool> boxes = doc.Enabled();
        if (!boxes.empty())
            boxes[size % boxes.size()] = !boxes[size % boxes.size()];
        doc.ReadBackBoxes(boxes);
    }

    checks::BackplaneBlock sense{};
    std::copy_n(data, std::min(size, sense.size()), sense.begin());
    for (const checks::BackplaneSignalList* list :
         {&checks::BackplaneSignalList::Kite(), &checks::BackplaneSignalList::Shrike(),
          &checks::BackplaneSignalList::Vme(), &checks::BackplaneSignalList::Pci(),
          &checks::BackplaneSignalList::Skua()}) {
        checks::CBackplaneTestDoc doc(*list);
        doc.LoadBytes(bytes, sink);
        for (const std::string& line : doc.ResultLines())
            (void)line.size();
        // A few signals are enough to use the sense evaluation; all of them would only slow the fuzzer.
        int evaluated = 0;
        for (int entry = list->NextSignal(doc.Enabled(), -1); entry >= 0 && evaluated++ < 4;
             entry = list->NextSignal(doc.Enabled(), entry))
            list->Evaluate(list->Entries()[static_cast<std::size_t>(entry)].testBit, sense);

        const auto bitOf = [list](const std::string& name) { return list->TestBitOf(name); };
        std::vector<sim::SimBackplane::Short> shorts;
        std::vector<int> open;
        std::string error;
        sim::ParseBackplaneShorts(bytes, bitOf, shorts, error);
        sim::ParseBackplaneOpen(bytes, bitOf, open, error);
    }
    return 0;
}
