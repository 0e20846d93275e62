/*
 * Moves the display colours and options between the profile and a DisplaySettings value, and picks
 * text colours by comparing brightness. Load starts from the defaults in the struct and replaces
 * them field by field. The two save methods divide the same fields between them, so both are
 * needed to write back everything that Load reads.
 */
#include "signals/DisplaySettings.h"

#include "platform/Profile.h"
#include "platform/ProfileKeys.h"

namespace signals {

namespace keys = platform::keys;

namespace {

// The profile holds signed integers; a 0x00BBGGRR colour leaves the top byte clear, so it passes
// through the casts unchanged.
std::uint32_t Colour(const platform::Profile& p, const char* key, std::uint32_t def) {
    return static_cast<std::uint32_t>(p.GetInt(keys::kDisplay, key, static_cast<int>(def)));
}

void SetColour(platform::Profile& p, const char* key, std::uint32_t value) {
    p.SetInt(keys::kDisplay, key, static_cast<int>(value));
}

// Perceived brightness 0..255 of a 0x00BBGGRR colour (the common 299/587/114 weighting).
int Brightness(std::uint32_t bgr) {
    // Red is the low byte. Pure red gives 76, pure green 149, pure blue 29 and the grey 0xC0C0C0
    // gives 192.
    const int r = static_cast<int>(bgr & 0xFF);
    const int g = static_cast<int>((bgr >> 8) & 0xFF);
    const int b = static_cast<int>((bgr >> 16) & 0xFF);
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// Text whose brightness differs less than this from its ground is hard to read.
constexpr int kReadableDifference = 125;

} // namespace

std::uint32_t ReadableTextColour(std::uint32_t background) {
    // Red at 76 gets white text, green at 149 black.
    return Brightness(background) >= 128 ? 0x000000u : 0xFFFFFFu;
}

std::uint32_t TextColourOn(std::uint32_t background, std::uint32_t preferred) {
    // Tested in both directions, as the text may be lighter or darker than its ground. On grey
    // 192, blue text (29) differs by 163 and is kept; red (76) differs by 116 and gives way to
    // black.
    const int difference = Brightness(background) - Brightness(preferred);
    return difference >= kReadableDifference || -difference >= kReadableDifference
               ? preferred
               : ReadableTextColour(background);
}

DisplaySettings DisplaySettings::Load(const platform::Profile& p) {
    DisplaySettings d;
    // Each colour field is handed in as its own fallback, so the defaults stand in one place, the
    // struct.
    d.stateBackground = Colour(p, keys::kStateBackgroundColor, d.stateBackground);
    d.stateAlternate = p.GetInt(keys::kDisplay, keys::kStateAlternate, 0) != 0;
    d.stateAlternateBackground = Colour(p, keys::kStateAlternateBackgroundColor, d.stateAlternateBackground);
    d.stateTrigger = Colour(p, keys::kStateTriggerColor, d.stateTrigger);
    d.stateMarker1 = Colour(p, keys::kStateMarker1Color, d.stateMarker1);
    d.stateMarker2 = Colour(p, keys::kStateMarker2Color, d.stateMarker2);
    d.waveformBackground = Colour(p, keys::kWaveformBackgroundColor, d.waveformBackground);
    d.waveformAlternate = p.GetInt(keys::kDisplay, keys::kWaveformAlternate, 0) != 0;
    d.waveformAlternateBackground =
        Colour(p, keys::kWaveformAlternateBackgroundColor, d.waveformAlternateBackground);
    d.waveformTrigger = Colour(p, keys::kWaveformTriggerColor, d.waveformTrigger);
    d.waveformMarker1 = Colour(p, keys::kWaveformMarker1Color, d.waveformMarker1);
    d.waveformMarker2 = Colour(p, keys::kWaveformMarker2Color, d.waveformMarker2);
    d.otherBackground = Colour(p, keys::kOtherBackgroundColor, d.otherBackground);
    return d;
}

// Leaves the background keys alone, so one page can be saved without the other.
void DisplaySettings::SaveMarkers(platform::Profile& p) const {
    SetColour(p, keys::kStateTriggerColor, stateTrigger);
    SetColour(p, keys::kStateMarker1Color, stateMarker1);
    SetColour(p, keys::kStateMarker2Color, stateMarker2);
    SetColour(p, keys::kWaveformTriggerColor, waveformTrigger);
    SetColour(p, keys::kWaveformMarker1Color, waveformMarker1);
    SetColour(p, keys::kWaveformMarker2Color, waveformMarker2);
}

void DisplaySettings::SaveColors(platform::Profile& p) const {
    SetColour(p, keys::kStateBackgroundColor, stateBackground);
    SetColour(p, keys::kStateAlternateBackgroundColor, stateAlternateBackground);
    // Written as 1 or 0; Load takes any nonzero number as on.
    p.SetInt(keys::kDisplay, keys::kStateAlternate, stateAlternate ? 1 : 0);
    SetColour(p, keys::kWaveformBackgroundColor, waveformBackground);
    SetColour(p, keys::kWaveformAlternateBackgroundColor, waveformAlternateBackground);
    p.SetInt(keys::kDisplay, keys::kWaveformAlternate, waveformAlternate ? 1 : 0);
    SetColour(p, keys::kOtherBackgroundColor, otherBackground);
}

} // namespace signals
