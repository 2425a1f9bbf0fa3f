// Prices and numbers in their fixed text forms.
#include "data/formatting.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "data/unpack.h"
#include "platform/text/number_text.h"
#include "support/fake_machine.h"
#include "support/format_decimals.h"

namespace qf {
namespace {

using test::FormatDecimals;
using test::StripCommas;

// FormatDecimals edits both strings in place, so each case works on copies. The value loses its
// commas and outer blanks and takes the template's number of decimals, halves going away from
// zero: 2.345 gives 2.35 and -2.345 gives -2.35. A template without a point sets no decimals, so
// 5.678 stays as it is, yet 0.00001 becomes 0.
TEST(FormatDecimals, RoundsAndPadsToTheTemplatesDecimals) {
  struct Case {
    const char* templateText;
    const char* value;
    const char* want;
  };
  const Case cases[] = {
      {"10000.00", "1234", "1234.00"},
      {"10000.00", "1234.5", "1234.50"},
      {"10000.00", "1,234.5", "1234.50"},
      {"10000.00", "0.05", "0.05"},
      {"10000.00", "12.3456", "12.35"},
      {"10000.00", "-12.3456", "-12.35"},
      {"10000.00", "2.345", "2.35"},
      {"10000.00", "-2.345", "-2.35"},
      {"10000.00", "2.344", "2.34"},
      {"10000.00", "0.00001", "0.00"},
      {"10000.00", "  12  ", "12.00"},
      {"10000.00", "1.005", "1.01"},  // the bias carries a half that the double holds just below
      {" 10.000 ", "7.1", "7.100"},
      {"10000", "1,234", "1234"},
      {"10000", "0.00001", "0"},
      {"10000", " 5.678 ", "5.678"},
      // Beyond sixteen digits the rounded number has no point left; it still gets two decimals.
      {"10000.00", "12345678901234567.123", "12345678901234568.00"},
  };
  for (const Case& c : cases) {
    std::string templateText = c.templateText;
    std::string value = c.value;
    FormatDecimals(templateText, value);
    EXPECT_EQ(value, c.want) << c.templateText << " / " << c.value;
    // The template must come back without its outer blanks too, as " 10.000 " checks.
    EXPECT_EQ(templateText.front() != ' ' && templateText.back() != ' ', true) << c.templateText;
  }
}

TEST(StripCommas, RemovesEveryComma) {
  const std::pair<const char*, const char*> cases[] = {
      {"1,234,567.5", "1234567.5"}, {",,", ""}, {"no commas", "no commas"}, {"a,", "a"}, {"", ""}};
  for (const auto& [text, want] : cases) {
    std::string s = text;
    StripCommas(s);
    EXPECT_EQ(s, want) << text;
  }
}

// The width is a minimum: 9999999 cents fill it exactly as 99999.99, and one cent more makes nine
// characters. A minus sign takes a column, so negative prices outgrow it below -999999 cents.
TEST(PriceText, DollarsWithTwoDecimalsInEightColumns) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {250, "    2.50"},      {5, "    0.05"},          {-199, "   -1.99"},
      {0, "    0.00"},        {1234567, "12345.67"},    {10000000, "100000.00"},  // not filled, wider
      {INT_MAX, "21474836.47"}, {INT_MIN, "-21474836.48"},
  };
  for (const auto& [cents, want] : cases) EXPECT_EQ(PriceText({1, cents}), want) << cents;
}

// The price is written from its whole cents; it must read as FormatDecimals makes it of the
// dollars, for every price a record can hold.
TEST(PriceText, IsWhatFormatDecimalsMakesOfTheDollars) {
  // The fixed seed gives the same prices on every run, so a failure can be repeated.
  std::mt19937 random(3);
  std::vector<std::int32_t> prices = {0, 1, -1, 9, 10, 99, 100, 101, 999999, INT_MAX, INT_MIN, INT_MIN + 1};
  for (int n = 0; n < 200000; ++n) prices.push_back(static_cast<std::int32_t>(random()));
  // Values drawn from the whole 32-bit range are seldom small, so this second batch stays between
  // -1000000 and 999999 cents, where the padding matters.
  for (int n = 0; n < 20000; ++n) prices.push_back(static_cast<std::int32_t>(random() % 2000000) - 1000000);
  for (const std::int32_t cents : prices) {
    std::string templateText = "10000.00";
    std::string value = PlainNumberText(static_cast<double>(cents) / 100.0);
    FormatDecimals(templateText, value);
    // FormatDecimals does not pad, so the expected text is filled here: 250 cents give 2.50 with
    // four blanks in front. A longer text is left alone.
    if (value.size() < 8) value.insert(0, 8 - value.size(), ' ');
    // ASSERT stops at the first mismatch; the list holds 220012 prices, and a general fault would
    // otherwise report each one.
    ASSERT_EQ(PriceText({1, cents}), value) << cents;
  }
}

// The field is as wide as its pattern, whatever the value. A number too wide for the pattern is
// shown as % and its whole part, right-aligned: 1000000 takes eight of nine columns. -21474836
// needs all nine for itself, leaving none for the mark, so the field is filled with %.
TEST(ScreenNumberField, KeepsTheFieldsWidth) {
  struct Case {
    const char* pattern;
    double value;
    const char* want;
  };
  const Case cases[] = {
      {"######.##", 12.5, "    12.50"},
      {"######.##", 0, "     0.00"},
      {"######.##", 999999.99, "999999.99"},
      {"######.##", 1000000, " %1000000"},      // decimals dropped, the overflow mark kept
      {"######.##", 21474836.4, "%21474836"},
      {"######.##", -21474836, "%%%%%%%%%"},    // not even the whole part fits
      {"#####.##", 100000, " %100000"},
      {"#####.##", 1e300, "%%%%%%%%"},
  };
  for (const Case& c : cases) {
    const std::string field = ScreenNumberField(c.pattern, c.value);
    EXPECT_EQ(field, c.want) << c.pattern << " / " << c.value;
  }
}

// The number takes columns 1 to 5 with a leading blank, the description columns 6 to 60, and the
// price ends at column 75. The entry's own text after the bar is left out.
TEST(ListLineText, NumberDescriptionBlanksAndPriceWithoutAConsole) {
  const std::string longName = std::string(54, 'd') + "XY";  // 56 characters: the Y is cut
  struct Case {
    std::string entry;
    std::int64_t number;
    std::string want;
  };
  // In an entry the price starts at the 56th character. In longName that is the Y, which reads as
  // no number, and the empty entry has nothing there; both show 0.00.
  const Case cases[] = {
      {"Modem" + std::string(50, ' ') + "   12.50|3~1", 7, " 7   Modem" + std::string(50, ' ') + "          12.50"},
      {longName, 800, " 800 " + longName.substr(0, 55) + "           0.00"},
      {"", 12, " 12  " + std::string(55, ' ') + "           0.00"},
  };
  for (const Case& c : cases) {
    const std::string line = ListLineText(c.entry, c.number);
    EXPECT_EQ(line, c.want) << c.number;
    EXPECT_EQ(line.size(), 75u) << c.number;
  }
}

// The vendor number keeps a place for its sign: a blank before 17 and 0, a minus before 3. An
// empty text still leaves the blanks on both sides of it.
TEST(UnpackErrorLine, NamesTheTextAndTheVendorNumber) {
  EXPECT_EQ(UnpackErrorLine("Modem|x~1", 17), "*************Error unpacking Modem|x~1 vdrnum= 17");
  EXPECT_EQ(UnpackErrorLine("", -3), "*************Error unpacking  vdrnum=-3");
  EXPECT_EQ(UnpackErrorLine("A", 0), "*************Error unpacking A vdrnum= 0");
}

}  // namespace
}  // namespace qf
