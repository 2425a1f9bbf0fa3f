/*
 * Reads a price as people write it and reduces it to the plain form that ParseDollars takes.
 * ReadPrice strips the sign and the dollar sign, splits at the decimal mark, checks characters and
 * grouping, and drops the group marks: "$1,299.00" becomes "1299.00" and then 129900 cents. A
 * refusal carries a message that starts with a blank, to be read on after the price text.
 */
#include "price_text.h"

#include "money.h"

namespace qf::data_tool {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with each no-break space (U+00A0, U+202F) as a plain blank.
std::string PlainBlanks(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("\xC2\xA0")) {
      plain += ' ';
      // U+00A0 takes two bytes and U+202F three; the loop's own step skips the last of them.
      ++i;
    } else if (text.substr(i).starts_with("\xE2\x80\xAF")) {
      plain += ' ';
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// Whole dollars written with group marks: one to three digits, then groups of exactly three.
bool GroupedCorrectly(std::string_view whole, std::string_view marks) {
  // Digits since the last mark. "1,299" passes with 1 and then 3; "1299,000" fails on four digits
  // before the first mark, "12,34" on two at the end, and ",299" on none at the start. Without a
  // mark any length passes.
  std::size_t group = 0;
  bool grouped = false;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (marks.find(whole[i]) != std::string_view::npos) {
      if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) return false;
      grouped = true;
      group = 0;
    } else {
      ++group;
    }
  }
  return !grouped || group == 3;
}

const std::string kNotAPrice = " is not dollars such as 1299.00, $1,299.00 or -5";

// The hint when the price looks written with the other decimal mark: its last mark is that one,
// with one or two digits after it.
std::string OptionHint(std::string_view text, char mark, const char* hint) {
  const std::size_t at = text.find_last_of(".,");
  // The difference counts the mark too, so 2 or 3 means one or two characters after it: "1299,00"
  // gets the hint, "1,299" does not.
  const bool looks = at != std::string_view::npos && text[at] == mark && text.size() - at >= 2 && text.size() - at <= 3;
  return looks ? hint : "";
}

}  // namespace

PriceReading ReadPrice(std::string_view text, bool decimalComma) {
  const std::string plain = PlainBlanks(text);
  std::string_view rest = plain;
  // The length test keeps "()" out of this branch; it fails as no price further down.
  if (rest.size() > 2 && rest.front() == '(' && rest.back() == ')') {
    const std::string inner(rest.substr(1, rest.size() - 2));
    return {std::nullopt, " is in parentheses, the accountants' form of a negative price: write it -" + inner};
  }
  bool negative = false;
  if (rest.starts_with('-')) {
    negative = true;
    rest.remove_prefix(1);
  }
  if (rest.starts_with('$')) rest.remove_prefix(1);
  // The minus may stand before or after the dollar sign, as in -$5 and $-5, but not both: in -$-5
  // the second one stays and fails the character test.
  if (!negative && rest.starts_with('-')) {
    negative = true;
    rest.remove_prefix(1);
  }
  const char decimalMark = decimalComma ? ',' : '.';
  const std::string_view groupMarks = decimalComma ? std::string_view(". '") : std::string_view(",");
  const std::size_t point = rest.find(decimalMark);
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);

  const std::string hint = decimalComma ? OptionHint(rest, '.', "; for a decimal point, build without --decimal-comma")
                                        : OptionHint(rest, ',', "; for a decimal comma, build with --decimal-comma");
  // An empty rest, such as from "$" alone, is refused here.
  bool characters = !rest.empty();
  for (char c : whole) characters = characters && (IsDigit(c) || groupMarks.find(c) != std::string_view::npos);
  for (char c : fraction) characters = characters && IsDigit(c);
  if (!characters) return {std::nullopt, kNotAPrice + hint};
  if (!GroupedCorrectly(whole, groupMarks)) {
    return {std::nullopt, " is not dollars: its thousands separators are not in groups of three" + hint};
  }
  if (fraction.size() > 2) return {std::nullopt, " is not dollars with at most two decimals (prices are whole cents)"};
  std::string digits = negative ? "-" : "";
  for (char c : whole) {
    if (IsDigit(c)) digits += c;
  }
  if (point != std::string_view::npos) digits += "." + std::string(fraction);
  const auto cents = ParseDollars(digits);
  if (!cents) {
    // A lone decimal mark passes the tests above without a digit, so it is told apart from a
    // number that is too large.
    const bool anyDigit = digits.find_first_of("0123456789") != std::string::npos;
    return {std::nullopt, anyDigit ? " is not dollars within the 32-bit range of cents a price record holds"
                                   : kNotAPrice};
  }
  return {cents, ""};
}

}  // namespace qf::data_tool
