/*
 * Turns the File commands into calls on the registry, the MDI area and the active document window.
 * New and OpenPath get a window from a type's factory and pass it through Show, while Save and
 * SaveAs act on the active subwindow. The recent list is not held in memory: it is read from the
 * profile when needed, and opening a file or saving through the dialog writes it back with that
 * file in front.
 */
#include "platform/ui/MdiDocuments.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"

#include <QFileDialog>

namespace platform {

MdiDocuments::MdiDocuments(QMdiArea& area, DocTemplateRegistry& registry, Profile& profile,
                           MessageSink& messages, QObject* parent)
    : QObject(parent), area(area), registry(registry), profile(profile), messages(messages) {}

// Passes a null window straight through, so New and OpenPath can hand over the factory's result
// unchecked.
QMdiSubWindow* MdiDocuments::Show(QMdiSubWindow* window) {
    if (!window)
        return nullptr;
    // Closing a document window ends it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A factory may have placed its window in an area already; only a window without one is added.
    if (!window->mdiArea())
        area.addSubWindow(window);
    window->show();
    area.setActiveSubWindow(window);
    return window;
}

QMdiSubWindow* MdiDocuments::New(int type, int variant) {
    // The range is tested first, because At throws for an index outside the list.
    if (type < 0 || type >= registry.Count() || !registry.At(type).Available())
        return nullptr;
    return Show(registry.At(type).create({}, variant));
}

void MdiDocuments::OpenWithDialog(QWidget* parent, const QString& startDir) {
    const QString path = QFileDialog::getOpenFileName(parent, "Open", startDir, registry.OpenFilter());
    // An empty path means that the user cancelled the dialog.
    if (!path.isEmpty())
        OpenPath(path.toStdString());
}

QMdiSubWindow* MdiDocuments::OpenPath(const std::string& path) {
    const int type = registry.FindByPath(path);
    if (type < 0 || !registry.At(type).Available()) {
        messages.Show(Format("%s\nThis file type cannot be opened.", path.c_str()));
        return nullptr;
    }
    QMdiSubWindow* window = Show(registry.At(type).create(path, 0));
    // A file enters the recent list only once it has a window; when the factory returns null the
    // list stays as it was.
    if (window)
        AddRecent(path);
    return window;
}

DocumentWindow* MdiDocuments::ActiveDocument() const {
    // DocumentWindow is not a base of QMdiSubWindow, so the cast asks the object at run time. It
    // gives null when no subwindow is active or the active one is not a DocumentWindow.
    return dynamic_cast<DocumentWindow*>(area.activeSubWindow());
}

bool MdiDocuments::Save() {
    DocumentWindow* doc = ActiveDocument();
    if (!doc || !doc->CanSave())
        return false;
    // A document without a path has nowhere to be written yet, so the user picks a name first.
    if (doc->DocumentPath().empty())
        return SaveAs(area.window());
    return doc->SaveDocument(doc->DocumentPath());
}

bool MdiDocuments::SaveAs(QWidget* parent) {
    DocumentWindow* doc = ActiveDocument();
    if (!doc || !doc->CanSave())
        return false;
    // The current path selects the dialog's filter; when it matches no type, as with a path
    // without a known extension, the filter stays empty.
    const int type = registry.FindByPath(doc->DocumentPath());
    const QString filter = type >= 0 ? QString::fromStdString(registry.At(type).filter) : QString();
    const QString path =
        QFileDialog::getSaveFileName(parent, "Save As", QString::fromStdString(doc->DocumentPath()), filter);
    if (path.isEmpty())
        return false;
    if (!doc->SaveDocument(path.toStdString()))
        return false;
    AddRecent(path.toStdString());
    return true;
}

void MdiDocuments::Close() {
    if (QMdiSubWindow* w = area.activeSubWindow())
        w->close();
}

// Reads the slots "File1" to "File4" and skips empty ones, so the result has no gaps and may be
// shorter than kRecentCount.
QStringList MdiDocuments::RecentFiles() const {
    QStringList files;
    for (int i = 1; i <= kRecentCount; ++i) {
        const std::string f = profile.GetString(keys::kRecentFileList, Format("File%d", i), "");
        if (!f.empty())
            files << QString::fromStdString(f);
    }
    return files;
}

void MdiDocuments::AddRecent(const std::string& path) {
    QStringList files = RecentFiles();
    // Removing the path before putting it in front keeps it listed once: with A, B, C, D stored, C
    // gives C, A, B, D, while a new E gives E, A, B, C.
    files.removeAll(QString::fromStdString(path));
    files.prepend(QString::fromStdString(path));
    while (files.size() > kRecentCount)
        files.removeLast();
    // Writes all the slots, with empty text past the end of the list, so no stale entry remains.
    for (int i = 1; i <= kRecentCount; ++i)
        profile.SetString(keys::kRecentFileList, Format("File%d", i),
                          i <= files.size() ? files[i - 1].toStdString() : std::string());
    // Sent after the profile is written, so a receiver that calls RecentFiles gets the new list.
    Q_EMIT RecentFilesChanged();
}

} // namespace platform
