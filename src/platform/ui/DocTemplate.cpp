/*
 * Keeps document types in a vector whose positions serve as their numbers: Register hands out the
 * index that SetFactory and At take and FindByPath returns. Entries are only appended, so an index
 * stays valid.
 */
#include "platform/ui/DocTemplate.h"

#include <QStringList>

namespace platform {

int DocTemplateRegistry::Register(DocTemplate docTemplate) {
    templates.push_back(std::move(docTemplate));
    return Count() - 1;
}

void DocTemplateRegistry::SetFactory(int index,
                                     std::function<QMdiSubWindow*(const std::string&, int)> create) {
    // An index outside the list makes at() throw; a negative one becomes a huge unsigned value and
    // throws too.
    templates.at(static_cast<std::size_t>(index)).create = std::move(create);
}

// Tests the end of the path and returns the first registered match, even for a type without a
// factory, so callers still check Available.
int DocTemplateRegistry::FindByPath(const std::string& path) const {
    const QString p = QString::fromStdString(path);
    for (int i = 0; i < Count(); ++i)
        if (p.endsWith(QString::fromStdString(At(i).extension), Qt::CaseInsensitive))
            return i;
    return -1;
}

QString DocTemplateRegistry::OpenFilter() const {
    QStringList filters;
    for (const DocTemplate& t : templates)
        if (t.Available())
            filters << QString::fromStdString(t.filter);
    filters << "All Files (*)";
    return filters.join(";;");
}

} // namespace platform
