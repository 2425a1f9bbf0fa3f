// Numbers to and from text the way the old runtime did it. Locale-independent.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qf {

// The number at the start of text: blanks, tabs and line feeds skipped, an optional sign, digits
// with an optional decimal point; reading stops at the first character that cannot continue the
// number. No number gives 0. Digits beyond the range of a double give an infinite value.
double Val(std::string_view text);

// The nearest whole number, halves to the even neighbour; clamped to the range of int64.
std::int64_t RoundHalfEven(double value);

// A plain decimal number without blanks or exponent, in the fewest digits that read back exactly:
// 1234.5, 0.05, 12, -1.99.
std::string PlainNumberText(double value);

// The number as a text conversion gives it: a blank for a sign that is not negative, then the
// plain digits (" 17", "-3").
std::string SignedNumberText(double value);

// The number as the console prints it: SignedNumberText and one trailing blank (" 7 ").
std::string ConsoleNumberText(double value);

// A numeric field such as "#####.##": right-aligned in the pattern's width, with the pattern's
// decimals (rounded half away from zero) and at least one digit before the point. A number too
// wide for the field comes back as "%" followed by the number in the same form, wider than the
// field, as the old formatted output marked an overflow.
std::string FormatNumberField(std::string_view pattern, double value);

}  // namespace qf
