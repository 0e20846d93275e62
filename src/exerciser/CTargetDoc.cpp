#include "exerciser/CTargetDoc.h"

#include "exerciser/TargetFile.h"

namespace exerciser {

CTargetDoc::CTargetDoc(BoardQuery board) : board(std::move(board)) {
    SetTitle("Target");
}

void CTargetDoc::SetSetup(const TargetSetup& edited, platform::View* sender) {
    setup = edited;
    UpdateAllViews(sender, TargetHint::SetupChanged);
}

std::unique_ptr<CTargetDoc> CTargetDoc::Read(const std::string& path, BoardQuery board,
                                             platform::MessageSink& messages) {
    auto doc = std::make_unique<CTargetDoc>(std::move(board));
    if (!doc->Load(path, messages))
        return nullptr;
    return doc;
}

bool CTargetDoc::Load(const std::string& path, platform::MessageSink& messages) {
    TargetSetup read = setup;
    if (!TargetFile::Read(path, board(), read, messages))
        return false;
    SetPath(path);
    SetSetup(read);
    return true;
}

bool CTargetDoc::Write(const std::string& path, platform::MessageSink& messages) {
    return TargetFile::Write(setup, board(), path, messages);
}

} // namespace exerciser
