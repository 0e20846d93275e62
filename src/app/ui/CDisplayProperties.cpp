/*
 * Edits the display settings in a copy and writes them back only on OK. The constructor loads the
 * copy, then builds the three pages, whose swatches are registered by settings key; accept reads
 * each colour back through the same keys, saves, and passes on the trace name. The two changed
 * flags let a caller tell which group the user touched.
 */
#include "app/ui/CDisplayProperties.h"

#include "app/ui/CColorButton.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace app::ui {

namespace keys = platform::keys;

namespace {

// The small picture after a "Marker" label that tells marker 1 from marker 2.
QLabel* MarkerGlyph(int number, QWidget* parent) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so 13 fills
    // the 14-pixel pixmap; 14 would lose those edges.
    p.drawRect(0, 0, 13, 13);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(number));
    // The painter must let go of the pixmap before the label takes it.
    p.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

// The page builders read settings and nameAccess, so both are set in the initialiser list. The
// builders also create the widgets accept reads later, so all three must run even when only one
// page is looked at.
CDisplayProperties::CDisplayProperties(platform::Profile& profile, int page, QWidget* parent,
                                       DisplayNameAccess access)
    : QDialog(parent), profile(profile), settings(signals::DisplaySettings::Load(profile)),
      nameAccess(std::move(access)) {
    setWindowTitle("Display Properties");
    tabs = new QTabWidget(this);
    tabs->addTab(BuildNamePage(), "Name");
    tabs->addTab(BuildMarkersPage(), "Markers");
    tabs->addTab(BuildColorsPage(), "Colors");
    // A page out of range falls back to Name: with three tabs, 3 or -1 opens page 0.
    tabs->setCurrentIndex(page >= 0 && page < tabs->count() ? page : 0);
    // The sheet is as wide as all its tabs.
    tabs->setUsesScrollButtons(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    shell::ui::InstallHelpKey(this, shell::ui::help::kDisplayProperties);
}

// Creates a swatch, files it under its settings key and ties it to a changed flag. Use a key once
// only, since a second insert would replace the first button in the map. The flag is written
// through the pointer on later clicks, so pass a member of the dialog, not a local.
CColorButton* CDisplayProperties::AddSwatch(const QString& key, std::uint32_t colour, bool* changedFlag) {
    auto* button = new CColorButton(colour, this);
    button->setObjectName(key);
    swatches.insert(key, button);
    // A confirmed choice sets the flag even when it is the same colour again, and nothing clears
    // it, Cancel included.
    connect(button, &CColorButton::ColourChanged, this, [changedFlag] { *changedFlag = true; });
    return button;
}

CColorButton* CDisplayProperties::Swatch(const QString& key) const {
    return swatches.value(key, nullptr);
}

QWidget* CDisplayProperties::BuildNamePage() {
    auto* page = new QWidget(tabs);
    nameField = new QLineEdit(page);
    nameField->setObjectName("name");
    if (nameAccess.name)
        nameField->setText(QString::fromStdString(nameAccess.name()));
    // With no name getter the field is empty and disabled; a trace that cannot be renamed still
    // shows its name, greyed.
    nameField->setEnabled(nameAccess.name && nameAccess.editable);
    auto* form = new QFormLayout(page);
    form->addRow("Name", nameField);
    return page;
}

QWidget* CDisplayProperties::BuildMarkersPage() {
    auto* page = new QWidget(tabs);
    auto* layout = new QHBoxLayout(page);
    // Column 1 holds the marker numbers, so the trigger swatch skips it and lines up with the
    // others in column 2.
    auto group = [&](const QString& title, const char* trigger, std::uint32_t t, const char* m1,
                     std::uint32_t c1, const char* m2, std::uint32_t c2) {
        auto* box = new QGroupBox(title, page);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel("Trigger", box), 0, 0);
        grid->addWidget(AddSwatch(trigger, t, &markersChanged), 0, 2);
        grid->addWidget(new QLabel("Marker", box), 1, 0);
        grid->addWidget(MarkerGlyph(1, box), 1, 1);
        grid->addWidget(AddSwatch(m1, c1, &markersChanged), 1, 2);
        grid->addWidget(new QLabel("Marker", box), 2, 0);
        grid->addWidget(MarkerGlyph(2, box), 2, 1);
        grid->addWidget(AddSwatch(m2, c2, &markersChanged), 2, 2);
        layout->addWidget(box);
    };
    group("State", keys::kStateTriggerColor, settings.stateTrigger, keys::kStateMarker1Color,
          settings.stateMarker1, keys::kStateMarker2Color, settings.stateMarker2);
    group("Waveform", keys::kWaveformTriggerColor, settings.waveformTrigger, keys::kWaveformMarker1Color,
          settings.waveformMarker1, keys::kWaveformMarker2Color, settings.waveformMarker2);
    return page;
}

QWidget* CDisplayProperties::BuildColorsPage() {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    // The last parameter is the address of the member to fill, which lets one lambda create both
    // check boxes; accept dereferences those members, so both calls are needed.
    auto group = [&](const QString& title, const char* background, std::uint32_t bg, const char* alternate,
                     std::uint32_t alt, bool alternateOn, QCheckBox** check) {
        auto* box = new QGroupBox(title, page);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel("Background", box), 0, 0);
        grid->addWidget(AddSwatch(background, bg, &colorsChanged), 0, 1);
        *check = new QCheckBox("Alternate With:", box);
        (*check)->setChecked(alternateOn);
        // Connected after setChecked, so showing the stored state does not count as a change.
        connect(*check, &QCheckBox::toggled, this, [this] { colorsChanged = true; });
        grid->addWidget(*check, 1, 0);
        grid->addWidget(AddSwatch(alternate, alt, &colorsChanged), 1, 1);
        layout->addWidget(box);
    };
    group("State", keys::kStateBackgroundColor, settings.stateBackground,
          keys::kStateAlternateBackgroundColor, settings.stateAlternateBackground, settings.stateAlternate,
          &stateAlternate);
    group("Waveform", keys::kWaveformBackgroundColor, settings.waveformBackground,
          keys::kWaveformAlternateBackgroundColor, settings.waveformAlternateBackground,
          settings.waveformAlternate, &waveformAlternate);
    auto* other = new QGroupBox("Other Windows", page);
    auto* grid = new QGridLayout(other);
    grid->addWidget(new QLabel("Background", other), 0, 0);
    grid->addWidget(AddSwatch(keys::kOtherBackgroundColor, settings.otherBackground, &colorsChanged), 0, 1);
    layout->addWidget(other);
    return page;
}

void CDisplayProperties::accept() {
    // The lookup is dereferenced without a test: every key read below must have been added by a
    // page builder.
    auto colour = [this](const char* key) { return swatches.value(key)->Colour(); };
    settings.stateTrigger = colour(keys::kStateTriggerColor);
    settings.stateMarker1 = colour(keys::kStateMarker1Color);
    settings.stateMarker2 = colour(keys::kStateMarker2Color);
    settings.waveformTrigger = colour(keys::kWaveformTriggerColor);
    settings.waveformMarker1 = colour(keys::kWaveformMarker1Color);
    settings.waveformMarker2 = colour(keys::kWaveformMarker2Color);
    settings.stateBackground = colour(keys::kStateBackgroundColor);
    settings.stateAlternateBackground = colour(keys::kStateAlternateBackgroundColor);
    settings.stateAlternate = stateAlternate->isChecked();
    settings.waveformBackground = colour(keys::kWaveformBackgroundColor);
    settings.waveformAlternateBackground = colour(keys::kWaveformAlternateBackgroundColor);
    settings.waveformAlternate = waveformAlternate->isChecked();
    settings.otherBackground = colour(keys::kOtherBackgroundColor);
    // Both groups are written on every OK, whatever the changed flags say.
    settings.SaveMarkers(profile);
    settings.SaveColors(profile);
    // A trace that is not editable keeps its name; the setter is tested too, because calling an
    // empty std::function throws.
    if (nameAccess.editable && nameAccess.setName)
        nameAccess.setName(nameField->text().toStdString());
    QDialog::accept();
}

} // namespace app::ui
