/*
 * Joins the window manager, the command registry, the router and the actions into the document
 * side of the main frame. A triggered action goes through the router to the active window or to an
 * added target, among them the table of file commands filled here. Signals and state listeners
 * flow the other way and end in an update of the actions. New items and commands can be added
 * before or after the menus are built.
 */
#include "shell/ui/Shell.h"

#include "platform/ui/WindowManager.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace shell::ui {

// The members are built in the order the class declares them, so the router and the actions exist
// before the window manager. The router's callback may therefore meet a null windows pointer,
// which ActiveTarget allows for.
Shell::Shell(QMainWindow& window, QMdiArea& area, ShellServices s)
    : services(std::move(s)), area(area), router([this] { return ActiveTarget(); }),
      actions(std::make_unique<CommandActions>(*window.menuBar(), registry, router)),
      windows(std::make_unique<platform::ui::WindowManager>(area, services.templates, services.profile,
                                                            services.messages)) {
    using enum CommandId;
    fileCommands.Add(
        FileOpen, [this] { windows->OpenWithDialog(QString::fromStdString(services.openFolder)); },
        [this] { return windows->CanOpen(); });
    fileCommands.Add(
        FileClose, [this] { windows->Close(); }, [this] { return this->area.activeSubWindow() != nullptr; });
    // Shared by Save and Save As; with no active document window both are disabled.
    auto canSave = [this] {
        const platform::ui::DocumentFrame* frame = windows->ActiveFrame();
        return frame && frame->CanSave();
    };
    fileCommands.Add(
        FileSave, [this] { windows->Save(); }, canSave);
    fileCommands.Add(
        FileSaveAs, [this] { windows->SaveAs(); }, canSave);
    for (const NewItem& item : StandardNewItems())
        AddNewCommand(item);
    router.AddTarget(fileCommands);

    // A window's commands follow it: the one activated, one whose state changed, one that went.
    connect(&area, &QMdiArea::subWindowActivated, this, &Shell::UpdateCommands);
    connect(windows.get(), &platform::ui::WindowManager::FramesChanged, this, &Shell::ScheduleUpdate);
    // Frames that are not command targets are passed over; they have no state to report.
    connect(windows.get(), &platform::ui::WindowManager::FrameShown, this,
            [this](platform::ui::DocumentFrame* frame) {
                if (auto* target = dynamic_cast<CommandTarget*>(frame))
                    target->SetStateListener([this] { ScheduleUpdate(); });
            });
    connect(windows.get(), &platform::ui::WindowManager::RecentFilesChanged, this,
            &Shell::RebuildRecentFiles);
}

Shell::~Shell() {
    // The windows go first, while everything they may tell is still here; nothing is updated any more.
    closing = true;
    disconnect(&area, nullptr, this, nullptr);
    // reset clears the pointer before it deletes the manager, so ActiveTarget answers null while
    // the windows are going.
    windows.reset();
}

CommandTarget* Shell::ActiveTarget() const {
    return windows ? dynamic_cast<CommandTarget*>(windows->ActiveFrame()) : nullptr;
}

void Shell::AddTarget(CommandTarget& target) {
    router.AddTarget(target);
    target.SetStateListener([this] { ScheduleUpdate(); });
    UpdateCommands();
}

// The update is queued, so it runs after the target has left the router.
void Shell::RemoveTarget(CommandTarget& target) {
    router.RemoveTarget(target);
    target.SetStateListener({});
    ScheduleUpdate();
}

// Before BuildNewMenu the item is only kept in newItems; afterwards it also goes straight into the
// menu. Either order gives the same items.
void Shell::AddNewCommand(const NewItem& item) {
    newItems.push_back(item);
    fileCommands.Add(
        item.command, [this, item] { windows->New(item.type, item.variant); },
        [this, item] {
            // The second check is asked only when the window manager can make the document at all.
            return windows->CanNew(item.type, item.variant) && services.newItemAllowed(item.command);
        });
    if (newMenu) {
        std::vector<std::string> path = newMenuPath;
        path.insert(path.end(), item.submenu.begin(), item.submenu.end());
        actions->AddToMenu(path, item.command);
    }
}

QMenu* Shell::BuildNewMenu(const std::vector<std::string>& path) {
    newMenuPath = path;
    newMenu = actions->Menu(path);
    for (const NewItem& item : newItems) {
        // With the path {"&File", "&New"}, the state listing's item lands in {"&File", "&New",
        // "Capture"}.
        std::vector<std::string> itemPath = path;
        itemPath.insert(itemPath.end(), item.submenu.begin(), item.submenu.end());
        actions->AddToMenu(itemPath, item.command);
    }
    return newMenu;
}

QMenu* Shell::BuildRecentMenu(const std::vector<std::string>& path) {
    recentMenu = actions->Menu(path);
    RebuildRecentFiles();
    return recentMenu;
}

// Does nothing until BuildRecentMenu has set the menu, so earlier changes to the list are picked
// up when it is built.
void Shell::RebuildRecentFiles() {
    if (!recentMenu)
        return;
    // The menu owns the entries it made, and clear deletes them along with their connections.
    recentMenu->clear();
    const QStringList files = windows->RecentFiles();
    int n = 1;
    for (const QString& f : files) {
        // The number doubles as access key: the first file, a.tra, becomes "&1 a.tra".
        QAction* a = recentMenu->addAction(QString("&%1 %2").arg(n++).arg(f));
        connect(a, &QAction::triggered, this, [this, f] { windows->OpenPath(f.toStdString()); });
    }
    recentMenu->setEnabled(!files.isEmpty());
}

int Shell::AddDocumentType(platform::DocTypeInfo info) {
    return services.templates.Register(std::move(info));
}

CommandId Shell::AddNewItem(int type, int variant, Command command, std::vector<std::string> submenu) {
    // Registered first, because the action takes its text from the registry; an unknown id would
    // give no menu item.
    const CommandId id = registry.Add(std::move(command));
    AddNewCommand({id, type, variant, std::move(submenu)});
    UpdateCommands();
    return id;
}

// Nothing is set up here to run the command: it stays disabled until the active window or an added
// target handles the id returned.
CommandId Shell::AddCommand(Command command, const std::vector<std::string>& menu) {
    const CommandId id = registry.Add(std::move(command));
    actions->AddToMenu(menu, id);
    UpdateCommands();
    return id;
}

// Both update calls do nothing once closing is set, as windows may still report changes while they
// are destroyed.
void Shell::UpdateCommands() {
    if (!closing)
        actions->Update();
}

void Shell::ScheduleUpdate() {
    if (!closing)
        actions->ScheduleUpdate();
}

} // namespace shell::ui
