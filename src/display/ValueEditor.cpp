/*
 * Edits a value and its don't-care mask one displayed digit at a time. The cursor is a position in
 * the displayed text, blanks included, so each keystroke first maps it to a digit counted from the
 * right and then to the bits of that digit. The text is never stored but built anew from the bits,
 * which keeps it in step with every edit and radix change. Bit 0 is the lowest bit of the first
 * byte in both arrays.
 */
#include "display/ValueEditor.h"

#include "signals/ValueText.h"

#include <algorithm>

namespace display {

namespace {

int BitsPerDigitOf(int radix) {
    return radix == kBinary ? 1 : radix == kOctal ? 3 : 4;
}

bool BitOf(const std::vector<std::uint8_t>& bytes, int bit) {
    const std::size_t index = static_cast<std::size_t>(bit / 8);
    return index < bytes.size() && ((bytes[index] >> (bit % 8)) & 1) != 0;
}

} // namespace

ValueEditor::ValueEditor(std::vector<std::uint8_t> v, std::vector<std::uint8_t> m, int bits, int r)
    : value(std::move(v)), mask(std::move(m)), bitCount(std::clamp(bits, 1, 64)), radix(r) {
    const std::size_t bytes = static_cast<std::size_t>((bitCount + 7) / 8);
    // SetBit writes without a bounds check, so both arrays must hold at least bitCount bits from
    // here on. Longer input keeps its extra bytes.
    value.resize(std::max(value.size(), bytes), 0);
    mask.resize(std::max(mask.size(), bytes), 0);
    if (radix != kBinary && radix != kOctal)
        radix = kHex;
}

std::string ValueEditor::DigitText(const std::vector<std::uint8_t>& value,
                                   const std::vector<std::uint8_t>& mask, int bitCount, int radix) {
    if (bitCount < 1 || bitCount > 64 || (radix != kBinary && radix != kHex && radix != kOctal))
        return "";
    // The signal lists' value text, over copies as long as the bit count needs.
    const std::size_t bytes = static_cast<std::size_t>((bitCount + 7) / 8);
    std::vector<std::uint8_t> v(value), m(mask);
    v.resize(std::max(v.size(), bytes), 0);
    m.resize(std::max(m.size(), bytes), 0);
    return signals::ValueText(v.data(), bitCount, radix, m.data());
}

std::string ValueEditor::Text() const {
    return DigitText(value, mask, bitCount, radix);
}

int ValueEditor::BitsPerDigit() const {
    return BitsPerDigitOf(radix);
}

int ValueEditor::DigitCount() const {
    // Rounds up, so a partial top digit counts: 10 bits in hex are 9 / 4 + 1 = 3 digits.
    return (bitCount - 1) / BitsPerDigit() + 1;
}

int ValueEditor::DigitAt(int position) const {
    const std::string text = Text();
    if (position < 0 || position >= static_cast<int>(text.size()) ||
        text[static_cast<std::size_t>(position)] == ' ')
        return -1;
    // Blanks are not digits and must not be counted: with 10 digits in all and 8 of them left of
    // the position, the result is 10 - 1 - 8 = 1.
    const int fromLeft = static_cast<int>(
        std::count_if(text.begin(), text.begin() + position, [](char c) { return c != ' '; }));
    return DigitCount() - 1 - fromLeft;
}

bool ValueEditor::Bit(const std::vector<std::uint8_t>& bytes, int bit) const {
    return BitOf(bytes, bit);
}

void ValueEditor::SetBit(std::vector<std::uint8_t>& bytes, int bit, bool on) {
    const std::size_t index = static_cast<std::size_t>(bit / 8);
    const auto flag = static_cast<std::uint8_t>(1u << (bit % 8));
    bytes[index] = static_cast<std::uint8_t>(on ? bytes[index] | flag : bytes[index] & ~flag);
}

bool ValueEditor::Type(char c) {
    int digitValue;
    bool dontCare = false;
    if (c == 'X' || c == 'x') {
        dontCare = true;
        // Zero lets X pass the range test below in every radix.
        digitValue = 0;
    } else if (c >= '0' && c <= '9') {
        digitValue = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digitValue = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digitValue = c - 'A' + 10;
    } else {
        return false;
    }
    // A digit too large for the radix is refused: octal has 3 bits per digit, so 8 and 9 fail
    // against 1 << 3.
    if (digitValue >= (1 << BitsPerDigit()))
        return false;
    const int digit = DigitAt(cursor);
    if (digit < 0)
        return true; // past the last digit: typing is ignored
    const int width = BitsPerDigit();
    for (int b = 0; b < width; ++b) {
        // The top digit may have fewer bits than the radix gives it. In a 10-bit hex value, digit
        // 2 holds only bits 8 and 9, so typing F there stores 3.
        const int bit = digit * width + b;
        if (bit >= bitCount)
            break;
        // X clears the value bit along with the mask bit, so an undefined bit typed here holds 0.
        SetBit(value, bit, !dontCare && ((digitValue >> b) & 1));
        SetBit(mask, bit, !dontCare);
    }
    Right();
    return true;
}

void ValueEditor::Left() {
    if (cursor > 0)
        --cursor;
    // Steps over the blank between two blocks, so the cursor rests on a digit.
    if (cursor > 0 && Text()[static_cast<std::size_t>(cursor)] == ' ')
        --cursor;
}

void ValueEditor::Right() {
    const int size = static_cast<int>(Text().size());
    if (cursor < size)
        ++cursor;
    if (cursor < size && Text()[static_cast<std::size_t>(cursor)] == ' ')
        ++cursor;
}

void ValueEditor::Clear() {
    std::fill(value.begin(), value.end(), 0);
    // A zero mask makes the whole value undefined, not zero. The cursor stays where it was.
    std::fill(mask.begin(), mask.end(), 0);
}

void ValueEditor::SetRadix(int newRadix) {
    radix = newRadix == kBinary || newRadix == kOctal ? newRadix : kHex;
    // The cursor keeps its character position, not its digit. A shorter text pulls it back to the
    // end, and a blank under it moves it on by one.
    cursor = std::min(cursor, static_cast<int>(Text().size()));
    if (DigitAt(cursor) < 0 && cursor < static_cast<int>(Text().size()))
        ++cursor;
}

} // namespace display
