#pragma once

#include "platform/DocTemplate.h"
#include "platform/ui/DocumentFrame.h"

#include <QMdiArea>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
class Profile;
} // namespace platform

namespace platform::ui {

// How a document type's documents get their windows; handed to WindowManager::RegisterType with the
// type's document class.
template <typename Doc> struct DocumentKind {
    // A new document for File New; `variant` is the New item's choice.
    std::function<std::unique_ptr<Doc>(int variant)> create;
    // The document read from `path`; null when it could not be read (the reader said why).
    std::function<std::unique_ptr<Doc>(const std::string& path)> open;
    // A window on `doc`: for File New with the New item's variant, for File Open with 0.
    std::function<DocumentFrame*(Doc& doc, int variant)> frame;
    // For a type with rules of its own for File New (the one live trace): what File New does in place
    // of a new document in a new window, returning the window it made or brought forward (or null).
    std::function<DocumentFrame*(int variant)> newWindow;
    // For a type with such rules: whether File New with `variant` is offered now.
    std::function<bool(int variant)> canNew;
};

// Every document of the program and its windows, whatever the type: File New, Open, Save, Save As and
// Close, the four recent files kept in the settings, the question before unsaved changes are lost, and
// the windows of a document. It owns the documents it is given (Adopt) and deletes each after its last
// window; windows it shows on documents it does not own leave those alone.
class WindowManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 4;

    WindowManager(QMdiArea& area, DocTemplateRegistry& templates, Profile& profile, MessageSink& messages,
                  QObject* parent = nullptr);
    // Closes every window without asking; their documents go with them.
    ~WindowManager() override;

    // The window half of a type: its documents' factories (given to the type's template as well) and
    // windows. Only documents of `Doc` reach `kind.frame`.
    template <typename Doc> void RegisterType(int type, DocumentKind<Doc> kind);
    // Forgets the type's factories and windows (its subsystem's windows are going).
    void RemoveType(int type);
    bool HasWindows(int type) const { return types.contains(type); }
    // Whether File New with `variant` makes something of `type` now.
    bool CanNew(int type, int variant) const;
    // Whether any type opens files.
    bool CanOpen() const;

    // File commands. New gives the window made or brought forward, or null.
    DocumentFrame* New(int type, int variant = 0);
    // Asks for a file (starting in `startDir`) and opens it.
    void OpenWithDialog(const QString& startDir);
    // Opens the file as a document of the type its extension names, in a new window, and lists it
    // among the recent files; null when it could not be opened (a message said why).
    DocumentFrame* OpenPath(const std::string& path);
    bool Save();
    bool SaveAs();
    void Close();
    QStringList RecentFiles() const;
    // Saves the document of `frame`: under its path, or under a name asked for when it has none or
    // `askName` is set. False when nothing was saved.
    bool SaveFrame(DocumentFrame& frame, bool askName);

    // The file dialogs; tests replace them. Each returns the chosen path, or an empty one.
    std::function<QString(const QString& caption, const QString& startDir, const QString& filter)>
        askOpenPath;
    std::function<QString(const QString& caption, const QString& proposed, const QString& filter)>
        askSavePath;

    // Documents and windows.
    template <typename Doc> Doc& Adopt(std::unique_ptr<Doc> document, int type) {
        Doc& adopted = *document;
        AdoptDocument(std::move(document), type);
        return adopted;
    }
    // A window on `document` made by its type (not shown yet); null when the type has none.
    DocumentFrame* MakeFrame(Document& document, int variant);
    // Adds the window to the main frame, shows and activates it, and keeps track of it from now on.
    DocumentFrame* Show(DocumentFrame* frame);
    // The windows shown, in the order they were shown, and those of one document.
    const std::vector<DocumentFrame*>& Frames() const { return frames; }
    std::vector<DocumentFrame*> FramesOf(const Document& document) const;
    // The active window when it is one of these; null otherwise.
    DocumentFrame* ActiveFrame() const;
    void Activate(DocumentFrame* frame);
    // The type of a document adopted here; -1 for one that is not.
    int TypeOf(const Document& document) const;
    std::size_t DocumentCount() const { return documents.size(); }

    // Whether the window may close: closing the last window of a document with unsaved changes asks.
    bool QueryCloseFrame(DocumentFrame& frame);
    // Before the program ends: the question for every document with unsaved changes, once each,
    // however many windows show it. False when the user kept them (nothing has closed then).
    bool QueryCloseAll();

    // The main status bar's prompt: what a long operation of a window is doing; empty clears it.
    void ShowPrompt(const std::string& text);

    QMdiArea& Area() const { return area; }
    DocTemplateRegistry& Templates() const { return templates; }
    MessageSink& Messages() const { return messages; }

Q_SIGNALS:
    void RecentFilesChanged();
    // A window was shown or has gone; what depends on the open windows follows.
    void FramesChanged();
    void FrameShown(DocumentFrame* frame);
    void PromptChanged(const QString& text);

private:
    friend class DocumentFrame;

    struct TypeWindows {
        std::function<DocumentFrame*(Document&, int)> frame;
        std::function<DocumentFrame*(int)> newWindow;
        std::function<bool(int)> canNew;
    };
    struct Owned {
        std::unique_ptr<Document> document;
        int type;
    };

    void SetTypeWindows(int type, TypeWindows windows);
    void AdoptDocument(std::unique_ptr<Document> document, int type);
    // Shows a window on a document the type's template made; the document goes when no window comes.
    DocumentFrame* ShowNewDocument(std::unique_ptr<Document> document, int type, int variant);
    void FrameGone(DocumentFrame& frame);
    void AddRecent(const std::string& path);

    QMdiArea& area;
    DocTemplateRegistry& templates;
    Profile& profile;
    MessageSink& messages;
    std::map<int, TypeWindows> types;
    std::vector<Owned> documents;
    std::vector<DocumentFrame*> frames;
};

template <typename Doc> void WindowManager::RegisterType(int type, DocumentKind<Doc> kind) {
    DocTemplate::Create create;
    if (kind.create)
        create = [make = kind.create](int variant) -> std::unique_ptr<Document> { return make(variant); };
    DocTemplate::Open open;
    if (kind.open)
        open = [read = kind.open](const std::string& path) -> std::unique_ptr<Document> {
            return read(path);
        };
    templates.At(type).SetFactories(std::move(create), std::move(open));
    TypeWindows windows;
    windows.frame = [frame = std::move(kind.frame)](Document& document, int variant) -> DocumentFrame* {
        auto* typed = dynamic_cast<Doc*>(&document);
        return typed && frame ? frame(*typed, variant) : nullptr;
    };
    windows.newWindow = std::move(kind.newWindow);
    windows.canNew = std::move(kind.canNew);
    SetTypeWindows(type, std::move(windows));
}

} // namespace platform::ui
