#pragma once

#include "shell/CommandId.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace shell {
class CommandRegistry;
class CommandRouter;
} // namespace shell

namespace shell::ui {

// One QAction per command, the menus of the menu bar by their path, and the enable updates: every
// action is enabled and checked as the target that handles its command says, whenever a menu opens
// and whenever Update is asked for (the active window changed, or a target's state did).
class CommandActions : public QObject {
    Q_OBJECT
public:
    CommandActions(QMenuBar& menuBar, const CommandRegistry& registry, CommandRouter& router,
                   QObject* parent = nullptr);

    // The command's action, made on first use from its registered text, tip, picture and key; null for
    // an id nobody registered. Triggering it runs the command on its target.
    QAction* Action(CommandId id);
    // The action when it has been made; null otherwise.
    QAction* Find(CommandId id) const;
    // The menu at `path` ({"&File", "&New", "Capture"}), made on first use: a new menu of the menu bar
    // goes at its end (or before the menu named by InsertMenusBefore), a new submenu at the end of its
    // menu.
    QMenu* Menu(const std::vector<std::string>& path);
    // Menus of the menu bar made from now on go before the one titled `title` (the main frame's
    // "&Window"), as document types' menus do.
    void InsertMenusBefore(const std::string& title) { insertBefore = title; }
    // Adds the command's action at the end of the menu at `path`.
    QAction* AddToMenu(const std::vector<std::string>& path, CommandId id);
    void AddSeparator(const std::vector<std::string>& path);

    // Enables and checks every action now.
    void Update();
    // The same once the current event has been handled: many calls make one update.
    void ScheduleUpdate();

private:
    QMenu* MenuOfBar(const QString& title);
    void Watch(QMenu* menu);

    QMenuBar& menuBar;
    const CommandRegistry& registry;
    CommandRouter& router;
    std::map<CommandId, QAction*> actions;
    std::string insertBefore;
    bool updatePending = false;
};

} // namespace shell::ui
