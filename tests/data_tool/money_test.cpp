// Prices between the source's dollars and the files' cents.
#include <gtest/gtest.h>

#include "money.h"
#include "price_text.h"

namespace qf::data_tool {
namespace {

TEST(MoneyTest, ParsesDollarsToExactCents) {
  // nullopt marks text that must be refused: 10.005 is not rounded, and grouping commas, blanks
  // and exponents are not accepted here. The limits are those of a 32-bit count of cents, so
  // 21474836.48 is one cent too many while its negative still fits. That lowest value is written
  // as a subtraction because 2147483648 is no 32-bit int.
  const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
      {"1299.00", 129900},     {"1299", 129900},    {"0.05", 5},        {"-1.99", -199},
      {"12.5", 1250},          {".5", 50},          {"21474836.47", 2147483647},
      {"-21474836.48", -2147483647 - 1},            {"21474836.48", std::nullopt},
      {"10.005", std::nullopt}, {"1,299.00", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt},     {"12.3.4", std::nullopt},    {" 12", std::nullopt},
      {"1e3", std::nullopt},   {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, cents] : cases) EXPECT_EQ(ParseDollars(text), cents) << text;
}

TEST(MoneyTest, ReadsPricesAsSpreadsheetsWriteThem) {
  struct Case {
    std::string text;
    bool decimalComma;
    std::optional<std::int32_t> cents;
  };
  // The flag decides what a comma means: "1,299" is 1299 dollars without it, while ",5" is 50
  // cents with it. Separators must stand in groups of three, so "1,2,3" fails. The no-break space
  // literals are split because a hex escape would otherwise swallow the digits after it.
  const Case cases[] = {
      {"1,299", false, 129900},         {"12,345,678.90", false, 1234567890}, {"-$1,299.00", false, -129900},
      {"$-0.05", false, -5},            {"$.5", false, 50},                   {"1299", false, 129900},
      {"1,2,3", false, std::nullopt},   {",299", false, std::nullopt},        {"1,299,", false, std::nullopt},
      {"1.299,00", true, 129900},       {"1'299,5", true, 129950},            {"1\xC2\xA0" "299,00", true, 129900},
      {"1\xE2\x80\xAF" "299", true, 129900}, {",5", true, 50},                {"1.29,00", true, std::nullopt},
      {"1,299.00", true, std::nullopt}, {"$$5", false, std::nullopt},         {"--5", false, std::nullopt},
      {"5-", false, std::nullopt},      {"21,474,836.47", false, 2147483647}, {"21.474.836,48", true, std::nullopt},
  };
  for (const auto& c : cases) {
    const PriceReading price = ReadPrice(c.text, c.decimalComma);
    EXPECT_EQ(price.cents, c.cents) << c.text << (c.decimalComma ? " with a decimal comma" : "");
    // A reading has either cents or a problem, never both and never neither.
    EXPECT_EQ(price.problem.empty(), c.cents.has_value()) << c.text;
  }
}

TEST(MoneyTest, WritesCentsAsDollarsAndKnowsTheFieldWidth) {
  EXPECT_EQ(DollarsText(129900), "1299.00");
  EXPECT_EQ(DollarsText(5), "0.05");
  EXPECT_EQ(DollarsText(-199), "-1.99");
  EXPECT_EQ(DollarsText(-2147483647 - 1), "-21474836.48");
  // The limit is eight characters including the sign, so a negative price has one digit fewer:
  // 99999.99 and -9999.99 fit, while 100000.00 and -10000.00 need nine.
  EXPECT_TRUE(PriceFitsField(9999999));    // 99999.99
  EXPECT_FALSE(PriceFitsField(10000000));  // 100000.00
  EXPECT_TRUE(PriceFitsField(-999999));    // -9999.99
  EXPECT_FALSE(PriceFitsField(-1000000));
}

}  // namespace
}  // namespace qf::data_tool
