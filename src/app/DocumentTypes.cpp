/*
 * Holds the table of document types and finds a type from the ending of a path. A type's position
 * in the table is its number, so a lookup result other than -1 can index the table directly.
 */
#include "app/DocumentTypes.h"

#include <algorithm>
#include <cctype>

namespace app {

// The table is built on the first call and shared by later ones. Its rows must stay in the order
// of the DocumentType values, which serve as indexes into it.
const std::array<DocumentTypeInfo, kDocumentTypeCount>& DocumentTypes() {
    static const std::array<DocumentTypeInfo, kDocumentTypeCount> types = {{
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
    }};
    return types;
}

int DocumentTypeOfPath(const std::string& path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int i = 0; i < kDocumentTypeCount; ++i) {
        const std::string ext = DocumentTypes()[static_cast<std::size_t>(i)].extension;
        // The length test comes first, since a path shorter than the extension would make the
        // unsigned subtraction wrap. "RUN.TRA" is compared from position 3 on, as ".tra".
        if (lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return i;
    }
    return -1;
}

} // namespace app
