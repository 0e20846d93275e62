#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display {

// Radix numbers as the signal lists store them.
enum Radix : int { kBinary = 0, kHex = 1, kOctal = 2 };

// The Value dialog's working copy of a value of up to 64 bits with its don't-care mask, edited digit by
// digit in binary, octal or hexadecimal. A mask bit 1 means the value bit is defined.
class ValueEditor {
public:
    ValueEditor(std::vector<std::uint8_t> value, std::vector<std::uint8_t> mask, int bitCount, int radix);

    // The digits shown: "X" for a digit without defined bits, "?" for a partly defined one; binary and
    // hex texts longer than 8 characters are cut into blocks of 8 separated by blanks.
    std::string Text() const;
    // The cursor as a character position in Text(); Text().size() is past the last digit.
    int Cursor() const { return cursor; }

    // A typed character: a digit of the radix or X. Other characters are not handled (false).
    bool Type(char c);
    void Left();
    void Right();
    void Home() { cursor = 0; }
    void End() { cursor = static_cast<int>(Text().size()); }
    void Clear();
    void SetRadix(int newRadix);

    int GetRadix() const { return radix; }
    const std::vector<std::uint8_t>& Value() const { return value; }
    const std::vector<std::uint8_t>& Mask() const { return mask; }

    // The same rule on its own, for any value and mask.
    static std::string DigitText(const std::vector<std::uint8_t>& value,
                                 const std::vector<std::uint8_t>& mask, int bitCount, int radix);

private:
    int BitsPerDigit() const;
    int DigitCount() const;
    // The digit (counted from the right) at a character position, or -1 for a blank or past the end.
    int DigitAt(int position) const;
    bool Bit(const std::vector<std::uint8_t>& bytes, int bit) const;
    void SetBit(std::vector<std::uint8_t>& bytes, int bit, bool on);

    std::vector<std::uint8_t> value;
    std::vector<std::uint8_t> mask;
    int bitCount;
    int radix;
    int cursor = 0;
};

} // namespace display
