#pragma once

#include "platform/DocTemplate.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandRouter.h"
#include "shell/CommandTable.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/CommandActions.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMainWindow;
class QMdiArea;
class QMenu;

namespace platform {
class MessageSink;
class Profile;
} // namespace platform
namespace platform::ui {
class WindowManager;
}

namespace shell::ui {

// What the shell works with; everything is owned by the program.
struct ShellServices {
    platform::DocTemplateRegistry& templates;
    platform::Profile& profile;
    platform::MessageSink& messages;
    // Where File Open starts: the working directory the program started in.
    std::string openFolder;
    // Whether the board and its bus configuration allow a New item now; asked about every New item
    // (those of types it does not know it allows).
    std::function<bool(CommandId)> newItemAllowed;
};

// The document-and-command shell of the main frame: the window manager of every document, the command
// registry with one action per command, and the routing that asks the active window first. It handles
// File New (the items of every document type), Open, Close, Save, Save As and the recent files; a
// document type registers its windows with Windows().RegisterType, and its own commands and New items
// here, without the main frame knowing of them.
class Shell : public QObject {
    Q_OBJECT
public:
    Shell(QMainWindow& window, QMdiArea& area, ShellServices services);
    ~Shell() override;

    platform::ui::WindowManager& Windows() const { return *windows; }
    CommandRegistry& Commands() { return registry; }
    CommandActions& Actions() const { return *actions; }

    // Targets asked after the active window: the main frame's own commands, the program-wide commands
    // of a document type. A target told to go is no longer asked.
    void AddTarget(CommandTarget& target);
    void RemoveTarget(CommandTarget& target);

    // The File menu's parts: New with the items of every document type, and Recent Files.
    QMenu* BuildNewMenu(const std::vector<std::string>& path);
    QMenu* BuildRecentMenu(const std::vector<std::string>& path);
    QMenu* NewMenu() const { return newMenu; }

    // A document type beyond the nine: its names; gives the type's index.
    int AddDocumentType(platform::DocTypeInfo info);
    // A File New item of `type` making `variant`, shown as `command`, in `submenu` of New.
    CommandId AddNewItem(int type, int variant, Command command, std::vector<std::string> submenu = {});
    // A command of a document type's own, handled by its windows, at the end of the menu at `menu`.
    CommandId AddCommand(Command command, const std::vector<std::string>& menu);

    // Enables and checks the actions now, and once the current event has been handled.
    void UpdateCommands();
    void ScheduleUpdate();

private:
    CommandTarget* ActiveTarget() const;
    void AddNewCommand(const NewItem& item);
    void RebuildRecentFiles();

    ShellServices services;
    QMdiArea& area;
    CommandRegistry registry;
    CommandRouter router;
    CommandTable fileCommands;
    std::unique_ptr<CommandActions> actions;
    std::unique_ptr<platform::ui::WindowManager> windows;
    std::vector<NewItem> newItems;
    std::vector<std::string> newMenuPath;
    QMenu* newMenu = nullptr;
    QMenu* recentMenu = nullptr;
    bool closing = false;
};

} // namespace shell::ui
