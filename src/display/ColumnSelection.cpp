/*
 * Applies a header click to the selected flags, with toggle taking precedence over extend. Only a
 * plain click moves the anchor.
 */
#include "display/ColumnSelection.h"

#include "signals/SignalList.h"
#include "signals/SignalListEditing.h"

#include <utility>

namespace display {

void SelectColumn(signals::SignalList& list, signals::SignalDef& column, bool toggle, bool extend,
                  signals::SignalDef*& anchor) {
    if (toggle) {
        signals::SelectGroup(list, column, !column.selected);
    } else if (extend && anchor && list.Contains(anchor)) {
        // An anchor right of the click is swapped: anchor 5 and click 2 select 2 to 5, added to
        // the existing selection.
        std::size_t a = list.IndexOf(anchor);
        std::size_t b = list.IndexOf(&column);
        if (a > b)
            std::swap(a, b);
        for (std::size_t i = a; i <= b; ++i)
            list[i].selected = true;
    } else {
        for (auto& s : list)
            s->selected = false;
        signals::SelectGroup(list, column, true);
        anchor = &column;
    }
}

} // namespace display
