#include "app/SerialTestText.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SerialTestText, TokensAreHexBytesCutAtEveryBlank) {
    const struct {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"0a 00", {0x0A, 0x00}},
        {"1 22 333", {0x01, 0x22, 0x33}},
        {"ff  1", {0xFF, 0x00, 0x01}}, // two blanks give an empty token
        {"zz 7g", {0x00, 0x07}},       // non-hexadecimal text reads as far as it is hexadecimal
        {"AB cd", {0xAB, 0xCD}},
        {"2a ", {0x2A, 0x00}}, // the text's end ends a last, empty token
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ParseHexTokens(c.text), c.bytes) << '"' << c.text << '"';
    // Only the first 255 characters are read.
    EXPECT_EQ(app::ParseHexTokens(std::string(255, '1') + " 5").size(), 1u);
}

TEST(SerialTestText, SentLineHasTwoDigitsAndABlankPerByte) {
    EXPECT_EQ(app::SentBytesLine({0x0A, 0x00}), "0a 00 ");
    EXPECT_EQ(app::SentBytesLine({0x01, 0x22, 0x33}), "01 22 33 ");
}

TEST(SerialTestText, ReceivedBytesMakeLinesOfEight) {
    // Three bytes: the pairs, five missing pairs as blanks, the characters padded to eight.
    EXPECT_EQ(app::ReceivedLines({0x2A, 0x41, 0x0D}),
              (std::vector<std::string>{"2a 41 0d " + std::string(15, ' ') + "   '*A " + std::string(5, ' ') +
                                        "'"}));
    const std::vector<std::string> lines =
        app::ReceivedLines({'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 0});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "48 65 6c 6c 6f 2c 20 77    'Hello, w'");
    EXPECT_EQ(lines[1], "6f 00 " + std::string(18, ' ') + "   'o       '");
    EXPECT_TRUE(app::ReceivedLines({}).empty());
}

} // namespace
