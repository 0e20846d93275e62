#pragma once

#include <cstdint>

namespace platform {
class Profile;
}

namespace signals {

// The display colours and options of section "Display" (colours 0x00BBGGRR), with their defaults. The
// views read them each time they paint; the Display Properties sheet edits them.
struct DisplaySettings {
    std::uint32_t stateBackground = 0xC0C0C0;
    bool stateAlternate = false;
    std::uint32_t stateAlternateBackground = 0xC0C0C0;
    std::uint32_t stateTrigger = 0x0000FF;
    std::uint32_t stateMarker1 = 0x00FF00;
    std::uint32_t stateMarker2 = 0xFF0000;
    std::uint32_t waveformBackground = 0xC0C0C0;
    bool waveformAlternate = false;
    std::uint32_t waveformAlternateBackground = 0xC0C0C0;
    std::uint32_t waveformTrigger = 0x0000FF;
    std::uint32_t waveformMarker1 = 0x00FF00;
    std::uint32_t waveformMarker2 = 0xFF0000;
    std::uint32_t otherBackground = 0xC0C0C0;

    static DisplaySettings Load(const platform::Profile& profile);
    // The six trigger and marker colours (the Markers page).
    void SaveMarkers(platform::Profile& profile) const;
    // The backgrounds and alternate flags (the Colors page).
    void SaveColors(platform::Profile& profile) const;
    // The background of an odd row: the alternate colour only when alternating is on.
    std::uint32_t StateRowBackground(long row) const {
        return stateAlternate && (row & 1) ? stateAlternateBackground : stateBackground;
    }
    std::uint32_t WaveformRowBackground(long row) const {
        return waveformAlternate && (row & 1) ? waveformAlternateBackground : waveformBackground;
    }
};

// Text on a coloured row (colours 0x00BBGGRR): black on light grounds, white on dark ones, by the
// ground's perceived brightness, so that the rows of marker 2 (blue) and the trigger (red) stay
// readable in their own hues.
std::uint32_t ReadableTextColour(std::uint32_t background);
// `preferred` (a signal's own colour) where it stands out from the ground, else ReadableTextColour.
std::uint32_t TextColourOn(std::uint32_t background, std::uint32_t preferred);

} // namespace signals
