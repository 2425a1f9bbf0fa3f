/*
 * Holds number reading, rounding and formatting to exact results, from fixed tables and, for whole
 * numbers, from strtod. The random digits come from a fixed seed, so a failure repeats on the next
 * run. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/text/number_text.h"

namespace qf {
namespace {

TEST(NumberText, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops where the number does: "1e3" gives 1, as no exponent is taken, and text without
  // digits gives 0.
  const Case cases[] = {
      {"12~1", 12},       {"  \t\n7 apples", 7}, {"abc", 0},       {"", 0},       {"-1.99", -1.99},
      {"+5", 5},          {"2.5x", 2.5},         {".5", 0.5},      {"5.", 5},     {"-", 0},
      {"1 2", 1},         {"007", 7},            {"12,345", 12},   {"1e3", 1},    {"\r5", 0},
  };
  for (const auto& tc : cases) EXPECT_DOUBLE_EQ(Val(tc.text), tc.value) << '"' << tc.text << '"';
  EXPECT_TRUE(std::isinf(Val(std::string(400, '9'))));
  // 1e-401 is below the smallest subnormal double, about 4.9e-324, so it underflows to zero.
  EXPECT_EQ(Val("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(NumberText, ValReadsWholeNumbersAsTheLibraryDoes) {
  std::mt19937_64 random(9);
  for (int n = 0; n < 20000; ++n) {
    std::string digits = std::to_string(random() >> (random() % 64));
    digits = digits.substr(0, 1 + random() % 18);  // up to 18 digits, past where doubles are exact
    for (const std::string& text : {digits, "-" + digits, "  +" + digits + "~3", "00" + digits + "|"}) {
      // Compared bit for bit in value, with no tolerance; strtod also stops at '~' and '|', so
      // both read the same text.
      EXPECT_EQ(Val(text), std::strtod(text.c_str(), nullptr)) << text;
    }
  }
}

TEST(NumberText, RoundHalfEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(7.6), 8);
  // Out of range saturates, since a plain cast would be undefined.
  EXPECT_EQ(RoundHalfEven(1e300), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(NAN), 0);
}

TEST(NumberText, PlainAndSignedForms) {
  EXPECT_EQ(PlainNumberText(1234.5), "1234.5");
  EXPECT_EQ(PlainNumberText(0.05), "0.05");
  EXPECT_EQ(PlainNumberText(12), "12");
  EXPECT_EQ(PlainNumberText(-199 / 100.0), "-1.99");
  EXPECT_EQ(PlainNumberText(2147483647 / 100.0), "21474836.47");
  EXPECT_EQ(SignedNumberText(17), " 17");
  EXPECT_EQ(SignedNumberText(-3), "-3");
  EXPECT_EQ(ConsoleNumberText(800), " 800 ");
}

TEST(NumberText, NumericFields) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  };
  // 100000 overflows the eight columns and keeps its digits behind '%'; -0.001 rounds to zero and
  // loses its sign.
  const Case cases[] = {
      {"#####.##", 2.5, "    2.50"},  {"#####.##", 0.05, "    0.05"},   {"#####.##", -1.99, "   -1.99"},
      {"#####.##", 0, "    0.00"},    {"######.##", 12.5, "    12.50"}, {"#####.##", 99999.99, "99999.99"},
      {"#####.##", 100000, "%100000.00"}, {"#####.##", -0.001, "    0.00"},
  };
  for (const auto& tc : cases) EXPECT_EQ(FormatNumberField(tc.pattern, tc.value), tc.text) << tc.value;
}

}  // namespace
}  // namespace qf
