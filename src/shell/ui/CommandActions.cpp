/*
 * Turns registered commands into shared QActions and places them in menus found by their path of
 * titles. A triggered action goes to the router, which is also asked whether each action is
 * enabled and checked. Those answers are refreshed after a command has run, when a menu made here
 * is about to open, and on request, either at once or queued.
 */
#include "shell/ui/CommandActions.h"

#include "shell/CommandRegistry.h"
#include "shell/CommandRouter.h"
#include "shell/ui/ToolIcons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace shell::ui {

namespace {

QKeySequence KeyOf(StandardKey key) {
    switch (key) {
    case StandardKey::Open:
        return QKeySequence::Open;
    case StandardKey::Save:
        return QKeySequence::Save;
    case StandardKey::Copy:
        return QKeySequence::Copy;
    case StandardKey::HelpContents:
        return QKeySequence::HelpContents;
    case StandardKey::None:
        break;
    }
    return {};
}

// Titles are compared with their & included, so "&New" and "New" would be two different menus.
QMenu* SubMenu(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

CommandActions::CommandActions(QMenuBar& menuBar, const CommandRegistry& registry, CommandRouter& router,
                               QObject* parent)
    : QObject(parent), menuBar(menuBar), registry(registry), router(router) {}

QAction* CommandActions::Find(CommandId id) const {
    const auto found = actions.find(id);
    return found == actions.end() ? nullptr : found->second;
}

// The action belongs to this object and menus merely show it, so one action can sit in several
// places and change in all of them together.
QAction* CommandActions::Action(CommandId id) {
    if (QAction* made = Find(id))
        return made;
    const Command* command = registry.Find(id);
    if (!command)
        return nullptr;
    auto* action = new QAction(QString::fromStdString(command->text), this);
    if (!command->tip.empty()) {
        action->setToolTip(QString::fromStdString(command->tip));
        action->setStatusTip(QString::fromStdString(command->tip));
    }
    if (!command->icon.empty())
        action->setIcon(ToolIcon(QString::fromStdString(command->icon)));
    if (command->key != StandardKey::None)
        action->setShortcut(KeyOf(command->key));
    action->setCheckable(command->checkable);
    // Connected to triggered, not toggled, so the setChecked calls in Update never run a command.
    // Qt has already flipped a checkable action when this is called; Update then sets it to what
    // the target answers.
    connect(action, &QAction::triggered, this, [this, id] {
        router.Run(id);
        Update();
    });
    // A new action gets its state here, as it may be shown before the next Update.
    actions.emplace(id, action);
    action->setEnabled(router.CanRun(id));
    if (command->checkable)
        action->setChecked(router.IsChecked(id));
    return action;
}

// Finds the menu by title or makes it. If insertBefore is "&Window" and that menu is in the bar, a
// new menu goes in front of it; if no menu has that title, it goes at the end.
QMenu* CommandActions::MenuOfBar(const QString& title) {
    QAction* before = nullptr;
    for (QAction* a : menuBar.actions()) {
        if (a->menu() && a->text() == title)
            return a->menu();
        if (a->menu() && !insertBefore.empty() && a->text() == QString::fromStdString(insertBefore))
            before = a;
    }
    auto* menu = new QMenu(title, &menuBar);
    if (before)
        menuBar.insertMenu(before, menu);
    else
        menuBar.addMenu(menu);
    Watch(menu);
    return menu;
}

// Walks the path from the menu bar down, making each missing level. An empty path gives null,
// which AddToMenu and AddSeparator take as nothing to add to.
QMenu* CommandActions::Menu(const std::vector<std::string>& path) {
    if (path.empty())
        return nullptr;
    QMenu* menu = MenuOfBar(QString::fromStdString(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QString title = QString::fromStdString(path[i]);
        QMenu* sub = SubMenu(menu, title);
        if (!sub) {
            sub = menu->addMenu(title);
            Watch(sub);
        }
        menu = sub;
    }
    return menu;
}

QAction* CommandActions::AddToMenu(const std::vector<std::string>& path, CommandId id) {
    QAction* action = Action(id);
    if (QMenu* menu = Menu(path); menu && action)
        menu->addAction(action);
    return action;
}

void CommandActions::AddSeparator(const std::vector<std::string>& path) {
    if (QMenu* menu = Menu(path))
        menu->addSeparator();
}

void CommandActions::Watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &CommandActions::Update);
}

void CommandActions::Update() {
    // Cleared before the loop, so that a change reported while the targets are being asked queues
    // another update and is not lost.
    updatePending = false;
    for (const auto& [id, action] : actions) {
        action->setEnabled(router.CanRun(id));
        if (action->isCheckable())
            action->setChecked(router.IsChecked(id));
    }
}

// The flag folds many calls into one: three state changes within one event queue a single Update.
void CommandActions::ScheduleUpdate() {
    if (updatePending)
        return;
    updatePending = true;
    QMetaObject::invokeMethod(this, &CommandActions::Update, Qt::QueuedConnection);
}

} // namespace shell::ui
