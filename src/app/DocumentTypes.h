#pragma once

#include <array>
#include <string>

namespace app {

// The nine document types in the order they are registered; File > New addresses them by index.
enum DocumentType : int {
    kTraceDoc = 0,
    kPerformanceDoc = 1,
    kMasterDoc = 2,
    kConfigDoc = 3,
    kComplianceDoc = 4,
    kAnomalyDetectionDoc = 5,
    kTargetDoc = 6,
    kStimulusDoc = 7,
    kBackplaneTestDoc = 8,
};

struct DocumentTypeInfo {
    int resourceId;
    const char* documentName; // the name new documents get
    const char* filter;       // file dialog filter
    const char* extension;
    const char* fileTypeId;
    const char* fileTypeName;
};

inline constexpr int kDocumentTypeCount = 9;

const std::array<DocumentTypeInfo, kDocumentTypeCount>& DocumentTypes();
// The type whose extension the path ends with (case-blind), or -1.
int DocumentTypeOfPath(const std::string& path);

} // namespace app
