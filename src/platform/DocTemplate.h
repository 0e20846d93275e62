#pragma once

#include "platform/Document.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The names of a document type: the name its new documents get, its file dialog filter and
// extension, and the registered file type.
struct DocTypeInfo {
    int resourceId = 0;
    std::string documentName; // "Trace"
    std::string filter;       // "Trace Data (*.tra)"
    std::string extension;    // ".tra"
    std::string fileTypeId;   // "Vantor.Trace"
    std::string fileTypeName; // "Vantor Trace"
};

// One document type: its names, and how its documents are made and read. A type whose subsystem is not
// built yet has no factories: it makes no documents and its files are not offered.
class DocTemplate {
public:
    // A new document; `variant` carries the New item's choice (the chart kind of a performance
    // document, the view kind of a trace).
    using Create = std::function<std::unique_ptr<Document>(int variant)>;
    // The document read from `path`; null when it could not be read (the reader said why).
    using Open = std::function<std::unique_ptr<Document>(const std::string& path)>;

    explicit DocTemplate(DocTypeInfo info) : info(std::move(info)) {}

    const DocTypeInfo& Info() const { return info; }
    void SetFactories(Create create, Open open);
    bool CanCreate() const { return static_cast<bool>(create); }
    bool CanOpen() const { return static_cast<bool>(open); }
    // A new document, titled with the type's document name unless the factory named it; null when the
    // type makes none.
    std::unique_ptr<Document> CreateDocument(int variant) const;
    // The document read from `path`, with that path; null when it could not be read or the type reads
    // no files.
    std::unique_ptr<Document> OpenDocument(const std::string& path) const;
    // Whether `path` ends with the type's extension, whatever its case.
    bool MatchesPath(const std::string& path) const;

private:
    DocTypeInfo info;
    Create create;
    Open open;
};

// The document types in the order they were registered; File New and Open address them by index.
class DocTemplateRegistry {
public:
    int Register(DocTypeInfo info);
    int Count() const { return static_cast<int>(templates.size()); }
    DocTemplate& At(int type) { return *templates.at(static_cast<std::size_t>(type)); }
    const DocTemplate& At(int type) const { return *templates.at(static_cast<std::size_t>(type)); }
    // The type whose extension the path has, or -1.
    int FindByPath(const std::string& path) const;
    // The filters of the types that read files, in order, then "All Files (*)".
    std::vector<std::string> OpenFilters() const;

private:
    // Held by pointer, so that a template reached earlier stays where it is as types are added.
    std::vector<std::unique_ptr<DocTemplate>> templates;
};

} // namespace platform
