#include "exerciser/CMasterDoc.h"

#include "exerciser/MasterFile.h"

namespace exerciser {

CMasterDoc::CMasterDoc(BoardQuery board) : board(std::move(board)) {
    SetTitle("Master");
}

void CMasterDoc::SetCommand(const MasterCommand& edited, platform::View* sender) {
    command = edited;
    UpdateAllViews(sender, MasterHint::CommandChanged);
}

std::unique_ptr<CMasterDoc> CMasterDoc::Read(const std::string& path, BoardQuery board,
                                             platform::MessageSink& messages) {
    auto doc = std::make_unique<CMasterDoc>(std::move(board));
    if (!doc->Load(path, messages))
        return nullptr;
    return doc;
}

bool CMasterDoc::Load(const std::string& path, platform::MessageSink& messages) {
    MasterCommand read = command;
    if (!MasterFile::Read(path, board(), read, messages))
        return false;
    SetPath(path);
    SetCommand(read);
    return true;
}

bool CMasterDoc::Write(const std::string& path, platform::MessageSink& messages) {
    return MasterFile::Write(command, board(), path, messages);
}

} // namespace exerciser
