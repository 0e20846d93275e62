#pragma once

#include <QMdiSubWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A child window that shows a document: the MDI glue saves and closes documents through it.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual std::string DocumentPath() const = 0;
    // Writes the document to `path`; false when it could not be written (the window showed why).
    virtual bool SaveDocument(const std::string& path) = 0;
    // False for documents that are not saved as files from this window (the live trace).
    virtual bool CanSave() const { return true; }

    // What closing asks about: whether the document has changes that closing would lose, the name the
    // question uses, and the save it offers (asking for a file name where needed; false when nothing
    // was saved).
    virtual bool HasUnsavedChanges() const { return false; }
    virtual std::string DocumentTitle() const { return DocumentPath(); }
    virtual bool SaveForClose() { return false; }
    // The document behind the window: windows of one document share it and are asked about once.
    virtual const void* DocumentIdentity() const { return this; }
};

// One document type: its names and file filter, and how to make its window. A type whose window is
// not built yet has no factory; its New items stay disabled and its files are not offered.
struct DocTemplate {
    std::string documentName;
    std::string filter;
    std::string extension;
    std::string fileTypeId;
    std::string fileTypeName;
    // Makes a child window: a new document when `path` is empty, else the document read from `path`
    // (null when the file could not be read; the factory showed why). `variant` carries the New
    // item's choice (the chart kind of a performance document, the view kind of a trace).
    std::function<QMdiSubWindow*(const std::string& path, int variant)> create;

    bool Available() const { return static_cast<bool>(create); }
};

// The registered document types, in registration order.
class DocTemplateRegistry {
public:
    int Register(DocTemplate docTemplate);
    // Installs the window factory of a type once its subsystem provides one.
    void SetFactory(int index, std::function<QMdiSubWindow*(const std::string&, int)> create);

    int Count() const { return static_cast<int>(templates.size()); }
    const DocTemplate& At(int index) const { return templates.at(static_cast<std::size_t>(index)); }
    // The type whose extension the path has (case-blind), or -1.
    int FindByPath(const std::string& path) const;
    // The file-open filter over every type with a window, then all files.
    QString OpenFilter() const;

private:
    std::vector<DocTemplate> templates;
};

} // namespace platform
