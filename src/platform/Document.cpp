/*
 * Keeps the two-way link between documents and views, whichever is destroyed first. Attach and
 * Detach change the view's pointer and the document's list together, and a view leaves its old
 * document before joining another.
 */
#include "platform/Document.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <filesystem>

namespace platform {

View::~View() {
    if (document)
        document->Detach(*this);
}

Document::~Document() {
    for (View* view : views)
        view->document = nullptr;
}

void Document::SetPath(const std::string& file) {
    path = file;
    std::string name = std::filesystem::path(file).filename().string();
    // Only the last dot counts: "run.1.tra" gives the title "run.1", and ".tra" an empty one.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    title = name;
}

bool Document::Write(const std::string& file, MessageSink& messages) {
    messages.Show(Format("%s\nThis file type cannot be saved.", file.c_str()));
    return false;
}

void Document::Attach(View& view) {
    if (view.document == this)
        return;
    if (view.document)
        view.document->Detach(view);
    view.document = this;
    views.push_back(&view);
}

void Document::Detach(View& view) {
    if (view.document != this)
        return;
    view.document = nullptr;
    const View* gone = &view;
    views.erase(std::remove(views.begin(), views.end(), gone), views.end());
    // Comes last, when the view is already off the list and may be half destroyed.
    ViewDetached(gone);
}

bool Document::IsAttached(const View* view) const {
    return std::find(views.begin(), views.end(), view) != views.end();
}

} // namespace platform
