#pragma once

#include "display/SignalMenuModel.h"

#include <QMenu>

#include <cstdint>
#include <functional>

namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
}

namespace display::ui {

// The signal popup menu of the signal panes: Change, Insert and Delete Signal, Insert Blank, Change
// Base, Change Color, Expand and Collapse, for the signal it was opened on.
class SignalMenu : public QObject {
    Q_OBJECT
public:
    struct Context {
        signals::SignalCatalogs* catalogs = nullptr;
        platform::MessageSink* messages = nullptr;
        // The number of samples a new signal gets and how it is filled from the samples (the panes
        // of a trace fill and size it; a pattern pane leaves it).
        std::uint32_t numSamples = 0;
        std::function<void(signals::SignalDef&)> fill;
    };

    SignalMenu(signals::SignalList& list, signals::SignalDef* clicked, Context context, QWidget* parent);

    // The menu with its items enabled and checked for the clicked signal.
    QMenu* Menu() { return &menu; }
    QAction* Item(int number) const;
    // Runs a command by its number; false when it did nothing.
    bool Run(int number);

private:
    void Add(int number, const QString& text, QMenu* into = nullptr);

    signals::SignalList& list;
    signals::SignalDef* clicked;
    Context context;
    QWidget* parentWidget;
    QMenu menu;
};

} // namespace display::ui
