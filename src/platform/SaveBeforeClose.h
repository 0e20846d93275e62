#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class MessageSink;

// A document with changes that closing would lose.
struct UnsavedDocument {
    std::string title;
    // Saves the document (asking for a file name when it has none); false when it was not saved.
    std::function<bool()> save;
};

inline constexpr const char* kSaveChangesQuestion = "Save changes to %s?";

// Before windows close: asks "Save changes to ...?" for each unsaved document in turn. Yes saves it, No
// lets it go, Cancel keeps everything open; a save that fails or is cancelled also keeps everything
// open, so that nothing is lost. True when the windows may close.
bool SaveBeforeClose(const std::vector<UnsavedDocument>& documents, MessageSink& messages);

} // namespace platform
