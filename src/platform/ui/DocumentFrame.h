#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <string>

namespace platform {
class Document;
}

namespace platform::ui {

class WindowManager;

// A child window of the main frame that shows one document. The window manager keeps track of it from
// the moment it shows it: closing the last window of a document with unsaved changes asks first, and
// the document goes with its last window. A document type's window derives from this class and
// overrides what its document saves differently.
class DocumentFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit DocumentFrame(Document& document, QWidget* parent = nullptr);
    // The contents go first, so that no view outlives the part of the frame its document depends on;
    // then the window manager lets go of the frame (and of the document after its last frame).
    ~DocumentFrame() override;

    Document& GetDocument() const { return document; }
    // The manager that shows this window; null before it is shown.
    WindowManager* Manager() const;

    // The title of the window; the document's title unless the type names its windows otherwise.
    virtual QString FrameTitle() const;
    void RefreshTitle() { setWindowTitle(FrameTitle()); }

    // Whether File Save and Save As work on this window's document.
    virtual bool CanSave() const { return true; }
    // Writes the document to `path` for Save and Save As: by default the document's own Write, after
    // which the document has that path and counts as unchanged. False when nothing was written.
    virtual bool SaveDocument(const std::string& path);
    // What the question before closing calls the document: "Save changes to %s?".
    virtual std::string SaveQuestionName() const;
    // The save the question offers: by default Save, which asks for a name when the document has none.
    virtual bool SaveForClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WindowManager;
    Document& document;
    QPointer<WindowManager> manager;
};

} // namespace platform::ui
