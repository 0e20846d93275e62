#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Document;
class MessageSink;

// Something that shows a document. A view leaves its document when it is destroyed; a document that goes
// first leaves its views without one.
class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    // The document shown; null before the view is added to one and after that document has gone.
    Document* GetDocument() const { return document; }

private:
    friend class Document;
    Document* document = nullptr;
};

// What a window shows and a file holds: a title, the path of its file, whether it changed since it was
// last read or written, and the views that show it. Documents know no windows, so that every document
// class can be tested alone. A document class derives from DocumentOf, which types its update notices.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document();

    const std::string& Title() const { return title; }
    void SetTitle(const std::string& text) { title = text; }
    const std::string& Path() const { return path; }
    // The file the document was read from or written to; the title becomes the file's name without its
    // folder and without its extension.
    void SetPath(const std::string& file);
    bool IsModified() const { return modified; }
    void SetModified(bool on) { modified = on; }
    // Whether closing the document would lose something the user has not saved; by default a change
    // since it was last read or written.
    virtual bool HasUnsavedChanges() const { return modified; }
    // Writes the document to `file`, showing why when it cannot (false then). File Save and Save As use
    // it unless the document's window saves in a way of its own; a type without a file keeps this
    // refusal.
    virtual bool Write(const std::string& file, MessageSink& messages);

    std::size_t ViewCount() const { return views.size(); }

protected:
    void Attach(View& view);
    void Detach(View& view);
    bool IsAttached(const View* view) const;
    // Called once a view has been detached, also when it is being destroyed: only its address may be
    // used then.
    virtual void ViewDetached(const View* view) { (void)view; }

private:
    friend class View;
    std::string title;
    std::string path;
    bool modified = false;
    std::vector<View*> views;
};

// A view of documents whose notices carry a `Hint` (what changed) and a `Data` (where).
template <typename Hint, typename Data> class ViewOf : public View {
public:
    // `sender` is the view that caused the change, or null.
    virtual void OnUpdate(View* sender, Hint hint, const Data& data) = 0;
};

// A document with typed update notices: UpdateAllViews tells every view but the sender what changed.
template <typename Hint, typename Data> class DocumentOf : public Document {
public:
    using ViewType = ViewOf<Hint, Data>;

    void AddView(ViewType& view) {
        if (IsAttached(&view))
            return;
        Attach(view);
        typed.emplace_back(&view, &view);
    }
    void RemoveView(ViewType& view) { Detach(view); }
    std::vector<ViewType*> Views() const {
        std::vector<ViewType*> result;
        for (const auto& entry : typed)
            result.push_back(entry.second);
        return result;
    }

    // Views added or removed while the notice goes round are left out or not called.
    void UpdateAllViews(View* sender, Hint hint, const Data& data = {}) {
        const auto current = typed;
        for (const auto& [base, view] : current)
            if (base != sender && IsAttached(base))
                view->OnUpdate(sender, hint, data);
    }

private:
    void ViewDetached(const View* view) override {
        std::erase_if(typed, [view](const auto& entry) { return entry.first == view; });
    }

    // Each view with the address of its View part, taken while it was whole: a view that is being
    // destroyed is found by that address alone.
    std::vector<std::pair<const View*, ViewType*>> typed;
};

} // namespace platform
