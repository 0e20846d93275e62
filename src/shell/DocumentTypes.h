#pragma once

#include "platform/DocTemplate.h"
#include "shell/CommandId.h"

#include <string>
#include <vector>

namespace shell {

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

inline constexpr int kDocumentTypeCount = 9;

// Their names, filters and extensions, in registration order.
const std::vector<platform::DocTypeInfo>& DocumentTypes();
// Registers the nine types, without factories: each subsystem gives its type the factories once it is
// built.
void RegisterDocumentTypes(platform::DocTemplateRegistry& registry);

// One item of File > New: the command, the type and the variant it makes (the chart kind of a
// performance document, the view kind of a trace), and the submenu of New it sits in.
struct NewItem {
    CommandId command = CommandId::None;
    int type = 0;
    int variant = 0;
    std::vector<std::string> submenu;
};

// The New items of the nine types, in menu order.
const std::vector<NewItem>& StandardNewItems();

} // namespace shell
