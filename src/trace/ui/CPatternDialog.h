#pragma once

#include "signals/SignalList.h"

#include <QDialog>

namespace display::ui {
class PatternPane;
}
namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
}

namespace trace::ui {

// "Search Pattern" and "Filter Pattern": the document's one-event pattern in the pattern grid under
// "Condition", edited in place; Cancel or Escape puts back the pattern as it was when the dialog
// opened. The filter's "&Reset" clears every value and care bit and leaves the dialog open.
class CPatternDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Search, Filter };

    CPatternDialog(Kind kind, signals::SignalList& pattern, QWidget* parent = nullptr);
    // Gives the grid its signal menu.
    void SetMenuContext(signals::SignalCatalogs* catalogs, platform::MessageSink* messages, bool vmeBoard);

    display::ui::PatternPane* Pane() const { return pane; }
    void Reset();
    void reject() override;

private:
    signals::SignalList& pattern;
    signals::SignalList backup;
    display::ui::PatternPane* pane;
};

} // namespace trace::ui
