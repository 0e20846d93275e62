#pragma once

#include "signals/DisplaySettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>
#include <string>

namespace platform {
class Profile;
}

namespace app::ui {

class CColorButton;

// How the Name page reaches the active trace view's document; empty when no trace view is active.
struct DisplayNameAccess {
    std::function<std::string()> name;
    bool editable = false; // only the live trace's name can be changed
    std::function<void(const std::string&)> setName;
};

// "Display Properties": the pages Name, Markers and Colors, opened on one of them. (The grid and scale
// of the views have no settings, so they have no pages.)
class CDisplayProperties : public QDialog {
    Q_OBJECT
public:
    enum Page { kNamePage = 0, kMarkersPage, kColorsPage };

    CDisplayProperties(platform::Profile& profile, int page, QWidget* parent = nullptr,
                       DisplayNameAccess nameAccess = {});

    QTabWidget* Pages() const { return tabs; }
    QLineEdit* NameField() const { return nameField; }
    // The swatches by their settings key ("StateTriggerColor", ...).
    CColorButton* Swatch(const QString& key) const;
    QCheckBox* StateAlternate() const { return stateAlternate; }
    QCheckBox* WaveformAlternate() const { return waveformAlternate; }
    bool MarkersChanged() const { return markersChanged; }
    bool ColorsChanged() const { return colorsChanged; }

    void accept() override;

private:
    QWidget* BuildNamePage();
    QWidget* BuildMarkersPage();
    QWidget* BuildColorsPage();
    CColorButton* AddSwatch(const QString& key, std::uint32_t colour, bool* changedFlag);

    platform::Profile& profile;
    signals::DisplaySettings settings;
    DisplayNameAccess nameAccess;
    QTabWidget* tabs;
    QLineEdit* nameField = nullptr;
    QCheckBox* stateAlternate = nullptr;
    QCheckBox* waveformAlternate = nullptr;
    QMap<QString, CColorButton*> swatches;
    bool markersChanged = false;
    bool colorsChanged = false;
};

} // namespace app::ui
