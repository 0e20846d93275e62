/*
 * Holds two fixed tables, the document types and the File New items, and passes the first to the
 * template registry. The tables are tied by position: the type number in a New item is an index
 * into the type table, so the rows must stay in the order of the DocumentType enum. Both are built
 * on the first call and shared by reference from then on.
 */
#include "shell/DocumentTypes.h"

namespace shell {

const std::vector<platform::DocTypeInfo>& DocumentTypes() {
    static const std::vector<platform::DocTypeInfo> types = {
        {129, "Trace", "Trace Data (*.tra)", ".tra", "Vantor.Trace", "Vantor Trace"},
        {160, "Performance", "Performance (*.per)", ".per", "Vantor.Performance", "Vantor Performance"},
        {158, "Master", "Master (*.mst)", ".mst", "Vantor.Master", "Vantor Master"},
        {159, "Config", "Config (*.cfg)", ".cfg", "Vantor.Config", "Vantor Config"},
        {157, "Compliance", "Compliance (*.cpl)", ".cpl", "Vantor.Compliance", "Vantor Compliance"},
        {156, "AnDet", "Anomaly Detection (*.adt)", ".adt", "Vantor.AnomalyDetection",
         "Vantor Anomaly Detection"},
        {161, "Target", "Target (*.tgt)", ".tgt", "Vantor.Target", "Vantor Target"},
        {162, "Stimulus", "Stimulus (*.stm)", ".stm", "Vantor.Stimulus", "Vantor Stimulus"},
        {188, "BackplaneTest", "Backplane Test (*.bpt)", ".bpt", "Vantor.BackplaneTest",
         "Vantor Backplane Test"},
    };
    return types;
}

// Registers in table order, which is what gives each type its index. It must run before any other
// type is registered in the same registry, or the indexes move away from the enum.
void RegisterDocumentTypes(platform::DocTemplateRegistry& registry) {
    for (const platform::DocTypeInfo& info : DocumentTypes())
        registry.Register(info);
}

// The third value is the variant handed to the window manager: NewLatency, for instance, makes
// type 1 with variant 2. An empty submenu puts the item directly in New.
const std::vector<NewItem>& StandardNewItems() {
    using enum CommandId;
    // The view kind of a trace: 1 for the state listing, 0 for the waveform.
    static const std::vector<NewItem> items = {
        {NewState, kTraceDoc, 1, {"Capture"}},
        {NewWaveform, kTraceDoc, 0, {"Capture"}},
        {NewUtilization, kPerformanceDoc, 0, {"Performance"}},
        {NewTransferRate, kPerformanceDoc, 1, {"Performance"}},
        {NewLatency, kPerformanceDoc, 2, {"Performance"}},
        {NewBurstDistribution, kPerformanceDoc, 3, {"Performance"}},
        {NewStatistics, kPerformanceDoc, 4, {"Performance"}},
        {NewMaster, kMasterDoc, 0, {"Exerciser"}},
        {NewConfiguration, kConfigDoc, 0, {"Exerciser"}},
        {NewStimulus, kStimulusDoc, 0, {"Exerciser"}},
        {NewTarget, kTargetDoc, 0, {}},
        {NewCompliance, kComplianceDoc, 0, {}},
        {NewAnomalyDetection, kAnomalyDetectionDoc, 0, {}},
        {NewBackplaneTest, kBackplaneTestDoc, 0, {}},
    };
    return items;
}

} // namespace shell
