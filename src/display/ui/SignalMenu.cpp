/*
 * Builds the popup menu for a clicked signal and carries out its commands on the signal list. Each
 * item keeps its command number as action data, and triggering it calls Run, which looks the item
 * up again and refuses one that is missing or disabled. The enabling done in the constructor
 * therefore guards direct calls too. Run updates the clicked pointer when a command replaces,
 * inserts or deletes signals.
 */
#include "display/ui/SignalMenu.h"

#include "display/ui/CChangeSignalDialog.h"
#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalListEditing.h"

#include <QColorDialog>

namespace display::ui {

SignalMenu::SignalMenu(signals::SignalList& list, signals::SignalDef* clicked, Context context,
                       QWidget* parent)
    : QObject(parent), list(list), clicked(clicked), context(std::move(context)), parentWidget(parent),
      menu(parent) {
    Add(kMenuChangeSignal, "Change Signal...");
    Add(kMenuInsertSignal, "Insert Signal...");
    Add(kMenuDeleteSignal, "Delete Signal");
    Add(kMenuInsertBlank, "Insert Blank");
    menu.addSeparator();
    QMenu* base = menu.addMenu("Change Base");
    Add(kMenuBinary, "Binary", base);
    Add(kMenuHex, "Hex", base);
    Add(kMenuOctal, "Octal", base);
    Add(kMenuChangeColor, "Change Color...");
    menu.addSeparator();
    Add(kMenuExpand, "Expand");
    Add(kMenuCollapse, "Collapse");

    // The general rule comes first and the lines below adjust it, so their order matters. Insert
    // depends on the catalogs alone and stays usable without a clicked signal.
    const bool has = clicked != nullptr && list.Contains(clicked);
    for (QAction* a : findChildren<QAction*>())
        a->setEnabled(has);
    // The radix is the distance from the binary item, so the three command numbers must stay
    // consecutive and in radix order.
    for (int n : {kMenuBinary, kMenuHex, kMenuOctal}) {
        QAction* a = Item(n);
        a->setCheckable(true);
        a->setChecked(has && clicked->radix == n - kMenuBinary);
    }
    Item(kMenuCollapse)->setEnabled(has && CollapseEnabled(list, *clicked));
    Item(kMenuExpand)->setEnabled(has && ExpandEnabled(list, *clicked));
    // The parameter has been moved from by now, but moving the struct copies its plain pointers,
    // so catalogs can still be read through it.
    Item(kMenuInsertSignal)->setEnabled(context.catalogs != nullptr);
    if (context.catalogs == nullptr)
        Item(kMenuChangeSignal)->setEnabled(false);
}

void SignalMenu::Add(int number, const QString& text, QMenu* into) {
    QAction* a = (into ? into : &menu)->addAction(text);
    // Ownership by this object lets findChildren() reach the items of the menu and of its submenu
    // alike. Separators aren't given this parent and stay out of the searches.
    a->setParent(this);
    a->setData(number);
    connect(a, &QAction::triggered, this, [this, number] { Run(number); });
}

QAction* SignalMenu::Item(int number) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->data().toInt() == number)
            return a;
    return nullptr;
}

bool SignalMenu::Run(int number) {
    QAction* item = Item(number);
    if (!item || !item->isEnabled())
        return false;
    switch (number) {
    case kMenuCollapse:
        GroupSelected(list);
        return true;
    case kMenuExpand:
        signals::UngroupSelected(list);
        return true;
    case kMenuChangeSignal:
    case kMenuInsertSignal: {
        if (!context.catalogs || !context.messages)
            return false;
        signals::SignalDef* target = number == kMenuChangeSignal ? clicked : nullptr;
        CChangeSignalDialog dialog(*context.catalogs, target, list.Kind(), *context.messages, parentWidget);
        if (dialog.exec() != QDialog::Accepted || !dialog.HasEntry())
            return number == kMenuChangeSignal && target != nullptr;
        signals::SignalDef* made = nullptr;
        if (target)
            made =
                ReplaceSignal(list, *target, *context.catalogs, dialog.Choice(), dialog.Lsb(), dialog.Msb(),
                              context.numSamples, dialog.Colour(), dialog.Radix(), dialog.ShowValue());
        else
            made = InsertSignal(list, clicked, *context.catalogs, dialog.Choice(), dialog.Lsb(), dialog.Msb(),
                                context.numSamples, dialog.Colour(), dialog.Radix(), dialog.ShowValue());
        // The signal is filled once it is in the list. Where no fill function was given, it stays
        // as it was made.
        if (made && context.fill)
            context.fill(*made);
        // Later commands then act on the new signal, not on the one it replaced.
        clicked = made;
        return true;
    }
    case kMenuDeleteSignal:
        if (!context.messages || !context.messages->AskYesNo("Delete selected signal(s)?"))
            return false;
        signals::DeleteSelected(list);
        // The clicked signal may be among those deleted, so its pointer is dropped.
        clicked = nullptr;
        return true;
    case kMenuInsertBlank:
        signals::InsertBlank(list, clicked);
        return true;
    case kMenuChangeColor: {
        if (!context.catalogs)
            return false;
        const std::uint32_t c = clicked->color;
        const QColor chosen =
            QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), parentWidget);
        // Qt returns an invalid colour when the dialog is cancelled.
        if (!chosen.isValid())
            return false;
        signals::SetColorOfSelected(
            list, static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)),
            *context.catalogs);
        return true;
    }
    case kMenuBinary:
    case kMenuHex:
    case kMenuOctal:
        clicked->radix = number - kMenuBinary;
        return true;
    default:
        return false;
    }
}

} // namespace display::ui
