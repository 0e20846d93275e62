#pragma once

#include "platform/ui/DocTemplate.h"

#include <QMdiArea>
#include <QObject>
#include <QStringList>

namespace platform {

class MessageSink;
class Profile;

// File New, Open, Save, Save As and Close over the MDI area, and the four recent files kept in the
// settings.
class MdiDocuments : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 4;

    MdiDocuments(QMdiArea& area, DocTemplateRegistry& registry, Profile& profile, MessageSink& messages,
                 QObject* parent = nullptr);

    // A new document of the type; null when the type has no window yet.
    QMdiSubWindow* New(int type, int variant = 0);
    // Asks for a file and opens it; `startDir` is where the dialog starts.
    void OpenWithDialog(QWidget* parent, const QString& startDir);
    QMdiSubWindow* OpenPath(const std::string& path);
    bool Save();
    bool SaveAs(QWidget* parent);
    void Close();

    DocumentWindow* ActiveDocument() const;
    QStringList RecentFiles() const;

Q_SIGNALS:
    void RecentFilesChanged();

private:
    QMdiSubWindow* Show(QMdiSubWindow* window);
    void AddRecent(const std::string& path);

    QMdiArea& area;
    DocTemplateRegistry& registry;
    Profile& profile;
    MessageSink& messages;
};

} // namespace platform
