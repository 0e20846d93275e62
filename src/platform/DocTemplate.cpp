/*
 * Makes and reads documents through factories set per type, and finds a type by its index or a
 * path's extension. A type starts without factories, so creating or opening yields null until
 * SetFactories supplies them. Registration only appends, so an index once returned stays valid.
 */
#include "platform/DocTemplate.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The unsigned char parameter matters: tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void DocTemplate::SetFactories(Create makeNew, Open read) {
    create = std::move(makeNew);
    open = std::move(read);
}

std::unique_ptr<Document> DocTemplate::CreateDocument(int variant) const {
    if (!create)
        return nullptr;
    std::unique_ptr<Document> document = create(variant);
    if (document && document->Title().empty())
        document->SetTitle(info.documentName);
    return document;
}

std::unique_ptr<Document> DocTemplate::OpenDocument(const std::string& path) const {
    if (!open)
        return nullptr;
    std::unique_ptr<Document> document = open(path);
    // A path set by the reader is kept; otherwise SetPath also replaces the title with one taken
    // from the file name.
    if (document && document->Path().empty())
        document->SetPath(path);
    return document;
}

bool DocTemplate::MatchesPath(const std::string& path) const {
    const std::string ext = Lower(info.extension);
    const std::string p = Lower(path);
    // An empty extension would match every path, so it matches none. For "RUN.TRA" and ".tra" the
    // comparison starts at 7 - 4 = 3.
    return !ext.empty() && p.size() >= ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0;
}

int DocTemplateRegistry::Register(DocTypeInfo info) {
    templates.push_back(std::make_unique<DocTemplate>(std::move(info)));
    return Count() - 1;
}

int DocTemplateRegistry::FindByPath(const std::string& path) const {
    for (int i = 0; i < Count(); ++i)
        if (At(i).MatchesPath(path))
            return i;
    return -1;
}

std::vector<std::string> DocTemplateRegistry::OpenFilters() const {
    std::vector<std::string> filters;
    for (const auto& t : templates)
        if (t->CanOpen())
            filters.push_back(t->Info().filter);
    filters.push_back("All Files (*)");
    return filters;
}

} // namespace platform
