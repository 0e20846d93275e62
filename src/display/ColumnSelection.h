#pragma once

namespace signals {
class SignalDef;
class SignalList;
} // namespace signals

namespace display {

// Selecting columns in a listing or pattern header by click: a plain click selects the clicked column's
// group alone and makes it the anchor, Ctrl toggles that group, Shift selects everything from the anchor
// to the clicked column.
void SelectColumn(signals::SignalList& list, signals::SignalDef& column, bool toggle, bool extend,
                  signals::SignalDef*& anchor);

} // namespace display
