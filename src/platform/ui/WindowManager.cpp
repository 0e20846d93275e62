/*
 * Keeps the list of open windows and the documents behind them in step while carrying out the file
 * commands. New and OpenPath get a document from its type's template, adopt it, have the type
 * build a window and pass that to Show, which tracks it; a type's own `newWindow` bypasses this
 * path. FrameGone is the way back: it drops the window and, after the last one, the owned
 * document. Documents are matched by address throughout, so several windows can share one.
 */
#include "platform/ui/WindowManager.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/SaveBeforeClose.h"

#include <QFileDialog>
#include <QPointer>

#include <algorithm>

namespace platform::ui {

WindowManager::WindowManager(QMdiArea& area, DocTemplateRegistry& templates, Profile& profile,
                             MessageSink& messages, QObject* parent)
    : QObject(parent), area(area), templates(templates), profile(profile), messages(messages) {
    // The lambda captures only `this`, and a plain `area` would name the constructor's parameter,
    // hence `this->area`.
    askOpenPath = [this](const QString& caption, const QString& startDir, const QString& filter) {
        return QFileDialog::getOpenFileName(this->area.window(), caption, startDir, filter);
    };
    askSavePath = [this](const QString& caption, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this->area.window(), caption, proposed, filter);
    };
}

// The loop relies on each deletion reaching FrameGone, which takes the window out of `frames`;
// without that it would not end.
WindowManager::~WindowManager() {
    // Each window takes its document with it as it goes.
    while (!frames.empty())
        delete frames.back();
    documents.clear();
}

void WindowManager::SetTypeWindows(int type, TypeWindows windows) {
    types[type] = std::move(windows);
}

// Windows and documents of the type that are already open stay, but from here on New and MakeFrame
// return null for it.
void WindowManager::RemoveType(int type) {
    types.erase(type);
    templates.At(type).SetFactories({}, {});
}

// A type without `newWindow` needs a create factory in its template. A type that sets no `canNew`
// accepts every variant.
bool WindowManager::CanNew(int type, int variant) const {
    const auto found = types.find(type);
    if (found == types.end())
        return false;
    if (!found->second.newWindow && !templates.At(type).CanCreate())
        return false;
    return !found->second.canNew || found->second.canNew(variant);
}

bool WindowManager::CanOpen() const {
    return std::any_of(types.begin(), types.end(),
                       [this](const auto& entry) { return templates.At(entry.first).CanOpen(); });
}

DocumentFrame* WindowManager::New(int type, int variant) {
    const auto found = types.find(type);
    if (found == types.end())
        return nullptr;
    // The type's own rule takes over completely: its result is returned as it is, and nothing is
    // adopted or shown here.
    if (found->second.newWindow)
        return found->second.newWindow(variant);
    return ShowNewDocument(templates.At(type).CreateDocument(variant), type, variant);
}

void WindowManager::OpenWithDialog(const QString& startDir) {
    QStringList filters;
    for (const std::string& filter : templates.OpenFilters())
        filters << QString::fromStdString(filter);
    // Qt's file dialogs expect several filters in one string, separated by two semicolons.
    const QString path = askOpenPath("Open", startDir, filters.join(";;"));
    if (!path.isEmpty())
        OpenPath(path.toStdString());
}

DocumentFrame* WindowManager::OpenPath(const std::string& path) {
    const int type = templates.FindByPath(path);
    // The test for a negative type must come first, since the other two look the type up. A
    // document that fails to open later gives null without a message from here.
    if (type < 0 || !HasWindows(type) || !templates.At(type).CanOpen()) {
        messages.Show(Format("%s\nThis file type cannot be opened.", path.c_str()));
        return nullptr;
    }
    DocumentFrame* frame = ShowNewDocument(templates.At(type).OpenDocument(path), type, 0);
    if (frame)
        AddRecent(path);
    return frame;
}

bool WindowManager::Save() {
    DocumentFrame* frame = ActiveFrame();
    return frame && SaveFrame(*frame, false);
}

bool WindowManager::SaveAs() {
    DocumentFrame* frame = ActiveFrame();
    return frame && SaveFrame(*frame, true);
}

bool WindowManager::SaveFrame(DocumentFrame& frame, bool askName) {
    if (!frame.CanSave())
        return false;
    Document& document = frame.GetDocument();
    std::string path = document.Path();
    const bool asked = askName || path.empty();
    if (asked) {
        // A document that is not owned here has no recorded type, so the extension of its present
        // path picks the filter; if that fails too, the dialog gets an empty one.
        const int type = TypeOf(document) >= 0 ? TypeOf(document) : templates.FindByPath(path);
        const QString filter =
            type >= 0 ? QString::fromStdString(templates.At(type).Info().filter) : QString();
        const QString chosen = askSavePath("Save As", QString::fromStdString(path), filter);
        if (chosen.isEmpty())
            return false;
        path = chosen.toStdString();
    }
    // The window may go while it saves (a progress dialog runs the event loop).
    QPointer<DocumentFrame> guard(&frame);
    // The order matters: the window is tested after the save, because its document may have been
    // deleted along with it and `document` must not be used then. In that case the result is false
    // even if the file was written.
    if (!frame.SaveDocument(path) || !guard)
        return false;
    for (DocumentFrame* f : FramesOf(document))
        f->RefreshTitle();
    // A plain save under the known path leaves the order of the recent files as it was.
    if (asked)
        AddRecent(path);
    return true;
}

// Goes through the window's own close handling, and acts on whichever subwindow is active, even
// one not in `frames`.
void WindowManager::Close() {
    if (QMdiSubWindow* w = area.activeSubWindow())
        w->close();
}

void WindowManager::AdoptDocument(std::unique_ptr<Document> document, int type) {
    if (document)
        documents.push_back({std::move(document), type});
}

DocumentFrame* WindowManager::MakeFrame(Document& document, int variant) {
    const auto found = types.find(TypeOf(document));
    return found == types.end() ? nullptr : found->second.frame(document, variant);
}

// Adoption has to come before MakeFrame, which finds the type by looking the document up in
// `documents`. The reference is taken first because the pointer is moved away. If no window
// results, erasing the entry deletes the document again.
DocumentFrame* WindowManager::ShowNewDocument(std::unique_ptr<Document> document, int type, int variant) {
    if (!document)
        return nullptr;
    Document& adopted = *document;
    AdoptDocument(std::move(document), type);
    DocumentFrame* frame = MakeFrame(adopted, variant);
    if (!frame) {
        std::erase_if(documents, [&adopted](const Owned& o) { return o.document.get() == &adopted; });
        return nullptr;
    }
    return Show(frame);
}

// May be called again for a window already shown: it is then neither added to the area nor listed
// twice, but it is activated and both signals are sent again. A title set beforehand is kept.
DocumentFrame* WindowManager::Show(DocumentFrame* frame) {
    if (!frame)
        return nullptr;
    frame->manager = this;
    // Closing a document window ends it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (!frame->mdiArea())
        area.addSubWindow(frame);
    if (std::find(frames.begin(), frames.end(), frame) == frames.end())
        frames.push_back(frame);
    if (frame->windowTitle().isEmpty())
        frame->RefreshTitle();
    frame->show();
    area.setActiveSubWindow(frame);
    Q_EMIT FrameShown(frame);
    Q_EMIT FramesChanged();
    return frame;
}

std::vector<DocumentFrame*> WindowManager::FramesOf(const Document& document) const {
    std::vector<DocumentFrame*> shown;
    for (DocumentFrame* f : frames)
        if (&f->GetDocument() == &document)
            shown.push_back(f);
    return shown;
}

// The area's active subwindow may be null or one that is not tracked here; comparing pointers with
// `frames` sorts out both and needs no cast.
DocumentFrame* WindowManager::ActiveFrame() const {
    const QMdiSubWindow* active = area.activeSubWindow();
    for (DocumentFrame* f : frames)
        if (f == active)
            return f;
    return nullptr;
}

void WindowManager::Activate(DocumentFrame* frame) {
    if (frame)
        area.setActiveSubWindow(frame);
}

int WindowManager::TypeOf(const Document& document) const {
    for (const Owned& o : documents)
        if (o.document.get() == &document)
            return o.type;
    return -1;
}

// While another window shows the same document, closing this one loses nothing, so no question is
// asked.
bool WindowManager::QueryCloseFrame(DocumentFrame& frame) {
    const Document& document = frame.GetDocument();
    for (DocumentFrame* f : frames)
        if (f != &frame && &f->GetDocument() == &document)
            return true;
    if (!document.HasUnsavedChanges())
        return true;
    return SaveBeforeClose({{frame.SaveQuestionName(), [&frame] { return frame.SaveForClose(); }}}, messages);
}

// Gathers one entry for each unsaved document, taken from its first window in the order shown, and
// puts them all to SaveBeforeClose in one call.
bool WindowManager::QueryCloseAll() {
    std::vector<UnsavedDocument> unsaved;
    std::vector<const Document*> asked;
    for (DocumentFrame* f : frames) {
        const Document& document = f->GetDocument();
        if (!document.HasUnsavedChanges() || std::find(asked.begin(), asked.end(), &document) != asked.end())
            continue;
        asked.push_back(&document);
        // An earlier save in the same round may run the event loop and let this window go. The
        // guarded pointer turns that into a failed save instead of a call on a deleted window.
        QPointer<DocumentFrame> window(f);
        unsaved.push_back({f->SaveQuestionName(), [this, window] {
                               if (!window)
                                   return false;
                               area.setActiveSubWindow(window);
                               return window->SaveForClose();
                           }});
    }
    return SaveBeforeClose(unsaved, messages);
}

void WindowManager::ShowPrompt(const std::string& text) {
    Q_EMIT PromptChanged(QString::fromStdString(text));
}

// Must be called while the frame can still return its document. The frame leaves `frames` first,
// so that the search finds only other windows. A document not owned here matches no entry and is
// left alone. The signal comes last, when both lists are up to date.
void WindowManager::FrameGone(DocumentFrame& frame) {
    frames.erase(std::remove(frames.begin(), frames.end(), &frame), frames.end());
    const Document* document = &frame.GetDocument();
    const bool shownElsewhere = std::any_of(
        frames.begin(), frames.end(), [document](DocumentFrame* f) { return &f->GetDocument() == document; });
    if (!shownElsewhere)
        std::erase_if(documents, [document](const Owned& o) { return o.document.get() == document; });
    Q_EMIT FramesChanged();
}

QStringList WindowManager::RecentFiles() const {
    QStringList files;
    for (int i = 1; i <= kRecentCount; ++i) {
        // Empty entries are skipped, so a gap in the stored numbering closes up in the list.
        const std::string f = profile.GetString(keys::kRecentFileList, Format("File%d", i), "");
        if (!f.empty())
            files << QString::fromStdString(f);
    }
    return files;
}

// Moves a known path to the front instead of listing it twice: with A, B, C, D stored, adding C
// gives C, A, B, D, and adding E gives E, A, B, C. Paths are compared as exact text, so two
// spellings of one file count as two.
void WindowManager::AddRecent(const std::string& path) {
    QStringList files = RecentFiles();
    files.removeAll(QString::fromStdString(path));
    files.prepend(QString::fromStdString(path));
    while (files.size() > kRecentCount)
        files.removeLast();
    // All four entries are written, the unused ones as empty text, so that no old path stays
    // behind.
    for (int i = 1; i <= kRecentCount; ++i)
        profile.SetString(keys::kRecentFileList, Format("File%d", i),
                          i <= files.size() ? files[i - 1].toStdString() : std::string());
    Q_EMIT RecentFilesChanged();
}

} // namespace platform::ui
