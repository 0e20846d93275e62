/*
 * Asks about the documents in order and stops at the first that keeps the windows open; documents
 * saved before that stay saved.
 */
#include "platform/SaveBeforeClose.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

namespace platform {

bool SaveBeforeClose(const std::vector<UnsavedDocument>& documents, MessageSink& messages) {
    for (const UnsavedDocument& document : documents) {
        switch (messages.AskYesNoCancel(Format(kSaveChangesQuestion, document.title.c_str()))) {
        case Answer::Yes:
            // A missing save function counts as a failed save, since calling an empty
            // std::function would throw.
            if (!document.save || !document.save())
                return false;
            break;
        case Answer::No:
            break;
        case Answer::Cancel:
            return false;
        }
    }
    return true;
}

} // namespace platform
