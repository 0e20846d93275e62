#pragma once

#include "stimulus/CStimulusDoc.h"
#include "stimulus/ui/StimulusWindowServices.h"

#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace display::ui {
class PatternPane;
}

namespace stimulus::ui {

// The stimulus program: the fifteen level rows (SL%d: IF .. OCCURS .. THEN .. ELSE .. STIMULUS, each a
// button showing its text), the "STIMULUS" pattern grid of S1..S15 and the "EVENT" grid of the events.
// IF and STIMULUS open a menu of their choices; OCCURS opens the Occurrence Count dialog (1..256); THEN
// and ELSE open the Stimulus Condition dialog.
class CStimulusView : public QWidget, public CStimulusDoc::ViewType {
    Q_OBJECT
public:
    enum Column { kIf = 0, kOccurs = 1, kThen = 2, kElse = 3, kStimulus = 4 };

    CStimulusView(CStimulusDoc& doc, const StimulusWindowServices& services, QWidget* parent = nullptr);

    void OnUpdate(platform::View* sender, StimulusHint hint, const StimulusChange& change) override;

    QPushButton* LevelButton(int level, Column column) const;
    display::ui::PatternPane* PatternGrid() const { return patternGrid; }
    display::ui::PatternPane* EventGrid() const { return eventGrid; }

    // The dialogs of OCCURS, THEN and ELSE run through these, so that tests can answer for the user.
    // Empty: cancelled.
    std::function<std::optional<long>(long current)> askOccurs;
    std::function<std::optional<StimulusAction>(const StimulusAction& current)> askAction;

private:
    void RefreshLevel(int level);
    void RefreshAll();
    void EditOccurs(int level);
    void EditAction(int level, bool then);

    CStimulusDoc& doc;
    StimulusWindowServices services;
    std::array<std::array<QPushButton*, 5>, kStimulusLevels> buttons{};
    display::ui::PatternPane* patternGrid = nullptr;
    display::ui::PatternPane* eventGrid = nullptr;
};

} // namespace stimulus::ui
