#pragma once

#include "exerciser/MasterCommand.h"
#include "platform/Document.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class MessageSink;
}

namespace exerciser {

enum class MasterHint { CommandChanged };
struct MasterChange {};

// What the board is now, asked afresh wherever the bus kind matters (the file, a run, the layout).
using BoardQuery = std::function<analyzer::BoardCapabilities()>;

// A Master document: the command its window edits, and the master file it is read from and written to.
// The command lives here rather than in the window's controls, so that the file and a run of it work
// without windows. Like the board's other exerciser documents it never asks to be saved on closing.
class CMasterDoc : public platform::DocumentOf<MasterHint, MasterChange> {
public:
    explicit CMasterDoc(BoardQuery board);

    const MasterCommand& Command() const { return command; }
    // Takes the window's edits; the other views are told.
    void SetCommand(const MasterCommand& edited, platform::View* sender = nullptr);
    analyzer::BoardCapabilities Board() const { return board(); }

    static std::unique_ptr<CMasterDoc> Read(const std::string& path, BoardQuery board,
                                            platform::MessageSink& messages);
    // Reads a file into this document (the window's Load button); unchanged on failure.
    bool Load(const std::string& path, platform::MessageSink& messages);
    bool Write(const std::string& path, platform::MessageSink& messages) override;

private:
    BoardQuery board;
    MasterCommand command;
};

} // namespace exerciser
