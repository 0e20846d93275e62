// The display colours and options of section "Display": defaults, the alternate-row rule, and text that
// stays readable on coloured rows.

#include "signals/DisplaySettings.h"

#include "platform/MemoryProfile.h"
#include "platform/ProfileKeys.h"

#include <gtest/gtest.h>

namespace {

namespace keys = platform::keys;

TEST(DisplaySettings, TextOnMarkedRowsStaysReadableInTheRowsHues) {
    const struct {
        std::uint32_t ground, preferred, text;
    } cases[] = {
        {0xFF0000, 0x000000, 0xFFFFFF}, // marker 2's pure blue: white, not the black signal colour
        {0x0000FF, 0x000000, 0xFFFFFF}, // the trigger's pure red
        {0x0000FF, 0x0000C0, 0xFFFFFF}, // a dark red signal on the trigger row
        {0x00FF00, 0x000000, 0x000000}, // marker 1's green keeps black
        {0x00FF00, 0x00FF00, 0x000000}, // a green signal on the green row
        {0xC0C0C0, 0x000000, 0x000000}, // the grey ground
        {0xFF0000, 0x00FFFF, 0x00FFFF}, // yellow on blue stands out: kept
        {0x202020, 0x303030, 0xFFFFFF}, // a user's dark ground
    };
    for (const auto& c : cases)
        EXPECT_EQ(signals::TextColourOn(c.ground, c.preferred), c.text)
            << std::hex << c.ground << " " << c.preferred;
    EXPECT_EQ(signals::ReadableTextColour(0xFF0000), 0xFFFFFFu);
    EXPECT_EQ(signals::ReadableTextColour(0xC0C0C0), 0u);
}

TEST(DisplaySettings, DefaultsAndTheAlternateRule) {
    platform::MemoryProfile profile;
    signals::DisplaySettings d = signals::DisplaySettings::Load(profile);
    EXPECT_EQ(d.stateTrigger, 0x0000FFu);
    EXPECT_EQ(d.stateMarker1, 0x00FF00u);
    EXPECT_EQ(d.waveformMarker2, 0xFF0000u);
    EXPECT_EQ(d.otherBackground, 0xC0C0C0u);
    d.stateAlternateBackground = 0x123456;
    EXPECT_EQ(d.StateRowBackground(1), 0xC0C0C0u); // ignored while StateAlternate is 0
    d.stateAlternate = true;
    EXPECT_EQ(d.StateRowBackground(1), 0x123456u);
    EXPECT_EQ(d.StateRowBackground(2), 0xC0C0C0u);
    d.SaveColors(profile);
    EXPECT_EQ(profile.GetInt(keys::kDisplay, keys::kStateAlternate, 0), 1);
    EXPECT_EQ(signals::DisplaySettings::Load(profile).stateAlternateBackground, 0x123456u);
}

} // namespace
