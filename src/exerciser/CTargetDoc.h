#pragma once

#include "exerciser/CMasterDoc.h"
#include "exerciser/TargetSetup.h"
#include "platform/Document.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class MessageSink;
}

namespace exerciser {

enum class TargetHint { SetupChanged };
struct TargetChange {};

// A Target document: the setup its window edits, and the target file it is read from and written to.
// The setup lives here rather than in the window's controls, so that the file and a run of it work
// without windows. Like the board's other exerciser documents it never asks to be saved on closing.
class CTargetDoc : public platform::DocumentOf<TargetHint, TargetChange> {
public:
    explicit CTargetDoc(BoardQuery board);

    const TargetSetup& Setup() const { return setup; }
    // Takes the window's edits; the other views are told.
    void SetSetup(const TargetSetup& edited, platform::View* sender = nullptr);
    analyzer::BoardCapabilities Board() const { return board(); }

    static std::unique_ptr<CTargetDoc> Read(const std::string& path, BoardQuery board,
                                            platform::MessageSink& messages);
    // Reads a file into this document (the window's Load button); unchanged on failure.
    bool Load(const std::string& path, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;

private:
    BoardQuery board;
    TargetSetup setup;
};

} // namespace exerciser
