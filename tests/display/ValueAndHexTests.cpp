/*
 * Checks the digit editor for masked bus values and the text layout of hex dump lines. The editor
 * keeps a value and a mask as bytes, lowest first, and shows them highest digit first, with X for
 * an undefined digit and ? for a partly defined one. The dump functions derive the bytes per line
 * from the width, then format one line at a time.
 */
#include "display/HexDataLines.h"
#include "display/ValueEditor.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using display::ValueEditor;

TEST(ValueEditor, OctalDigitAtTheLastPositionSetsTheLowBits) {
    ValueEditor editor({0x00, 0x00}, {0x00, 0x00}, 12, display::kOctal);
    EXPECT_EQ(editor.Text(), "XXXX");
    // End goes past the last digit, so one step left is needed to reach the lowest three bits.
    editor.End();
    editor.Left();
    ASSERT_TRUE(editor.Type('7'));
    EXPECT_EQ(editor.Value(), (Bytes{0x07, 0x00}));
    EXPECT_EQ(editor.Mask(), (Bytes{0x07, 0x00}));
    EXPECT_EQ(editor.Text(), "XXX7");
    // The cursor is now past the last digit, where typing is ignored.
    EXPECT_TRUE(editor.Type('1'));
    EXPECT_EQ(editor.Value(), (Bytes{0x07, 0x00}));
    // Octal has no digit 8.
    editor.Home();
    EXPECT_FALSE(editor.Type('8'));
}

TEST(ValueEditor, TextShowsDontCareAndPartlyDefinedDigits) {
    const struct {
        Bytes value, mask;
        int bits, radix;
        const char* text;
    } cases[] = {
        {{0xA5}, {0xFF}, 8, display::kHex, "A5"},
        {{0xA5}, {0x0F}, 8, display::kHex, "X5"},
        {{0xA5}, {0x3F}, 8, display::kHex, "?5"},
        {{0x05}, {0xFF}, 4, display::kBinary, "0101"},
        {{0x05}, {0x0E}, 4, display::kBinary, "010X"},
        {{0xFF, 0x01}, {0xFF, 0x01}, 9, display::kOctal, "777"},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 36, display::kHex, "50403020 1"},
        {{0xFF, 0xFF}, {0xFF, 0xFF}, 10, display::kBinary, "11111111 11"},
        {{0x01}, {0xFF}, 6, display::kHex, "01"}, // the top digit covers only the remaining bits
    };
    // For 0xA5 with mask 0x3F the high digit has only two of its four bits defined, hence "?5".
    for (const auto& c : cases)
        EXPECT_EQ(ValueEditor::DigitText(c.value, c.mask, c.bits, c.radix), c.text) << c.text;
}

TEST(ValueEditor, EditingSkipsBlockBlanksAndClears) {
    ValueEditor editor(Bytes(2, 0), Bytes(2, 0), 10, display::kBinary);
    EXPECT_EQ(editor.Text(), "XXXXXXXX XX");
    for (char c : std::string("10000000"))
        editor.Type(c);
    // Cursor positions count the blank: eight digits take 0 to 7 and the blank takes 8.
    EXPECT_EQ(editor.Cursor(), 9); // past the blank, on the ninth digit
    editor.Type('1');
    editor.Type('x');
    EXPECT_EQ(editor.Text(), "10000000 1X");
    // Bits 9 and 1 are set, giving 0x202, and the X clears mask bit 0, giving 0x3FE.
    EXPECT_EQ(editor.Value(), (Bytes{0x02, 0x02}));
    EXPECT_EQ(editor.Mask(), (Bytes{0xFE, 0x03}));
    editor.Left();
    editor.Left();
    editor.Left();
    EXPECT_EQ(editor.Cursor(), 7); // the blank is skipped
    editor.SetRadix(display::kHex);
    EXPECT_EQ(editor.Text(), "20?"); // 0x202 with mask 0x3FE: the low digit is partly defined
    editor.Clear();
    EXPECT_EQ(editor.Value(), Bytes(2, 0));
    EXPECT_EQ(editor.Mask(), Bytes(2, 0));
}

// A line takes 12 fixed characters plus 4 per byte, three in hex and one as text: (60 - 12) / 4 =
// 12. A zero character width gives 0.
TEST(HexDataLines, BytesPerLineFromTheWidth) {
    EXPECT_EQ(display::HexBytesPerLine(60 * 8, 8), 12);
    EXPECT_EQ(display::HexBytesPerLine(12 * 8, 8), 0);
    EXPECT_EQ(display::HexBytesPerLine(13 * 8, 8), 0);
    EXPECT_EQ(display::HexBytesPerLine(16 * 8, 8), 1);
    EXPECT_EQ(display::HexBytesPerLine(500, 0), 0);
}

TEST(HexDataLines, LinesOfTwentyBytesAtTwelvePerLine) {
    Bytes data(20);
    for (int i = 0; i < 20; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x38 + i);
    data[0] = 0x41;
    data[1] = 0x0A;
    const std::string line0 = display::HexLineText(0, 0x1000, data.data(), 20, 12);
    EXPECT_EQ(line0, " 00001000  41 0a 3a 3b 3c 3d 3e 3f 40 41 42 43  A.:;<=>?@ABC");
    const std::string line1 = display::HexLineText(1, 0x1000, data.data(), 20, 12);
    // Only bytes 12 to 19 remain, so four blank hex cells keep the text column aligned.
    EXPECT_EQ(line1, " 0000100c  44 45 46 47 48 49 4a 4b" + std::string(4 * 3, ' ') + "  DEFGHIJK");
    const std::string line2 = display::HexLineText(2, 0x1000, data.data(), 20, 12);
    EXPECT_EQ(line2, " 00001018  " + std::string(12 * 3, ' ') + " ");
    EXPECT_EQ(display::HexLineText(5, 0, nullptr, 0, 0), " 00000000  ");
    // Demo mode draws every byte of the line from the generator, whatever the buffer holds.
    int n = 0;
    // The counter shows that each byte is drawn once: a second draw for the text column would give
    // "23" instead of "01".
    const std::string demo =
        display::HexLineText(0, 0, nullptr, 0, 2, [&] { return static_cast<std::uint8_t>(0x30 + n++); });
    EXPECT_EQ(demo, " 00000000  30 31  01");
}

} // namespace
