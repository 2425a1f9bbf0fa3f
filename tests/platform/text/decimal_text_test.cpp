// The portable decimal forms against the standard library's, over many values: where a build
// uses them instead, number text and key scripts must come out the same to the last digit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/text/decimal_text.h"

namespace qf {
namespace {

std::vector<double> Values() {
  std::vector<double> values = {0.0,       -0.0,      0.1,     0.2,     0.3,       1.0 / 3,  2.0 / 3,     0.05,
                                1234.5,    -1.99,     12.0,    1e-7,    5e-324,    DBL_MIN,  DBL_MAX,     -DBL_MAX,
                                1e15,      1e16,      1e17,    1e21,    1e22,      1e23,     9007199254740991.0,
                                9007199254740993.0,   4503599627370495.5,  0.5,     2.5,       1e-300,   123456.789,
                                99999.995, 21474836.47, -21474836.48, 0.015, 1.005, 1e100};
  std::mt19937_64 random(20270102);
  for (int i = 0; i < 30000; ++i) {
    // Any bit pattern, and the figures a program of prices and screen positions meets.
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) values.push_back(any);
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 4000000000) - 2000000000) / 100.0);
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 120));
  }
  return values;
}

// Where the library lacks them, DecimalText is the portable form: nothing to compare with.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
TEST(DecimalText, ShortestAndFixedDecimalsMatchTheStandardLibrary) {
  for (const double value : Values()) {
    ASSERT_EQ(portable::DecimalText(value), DecimalText(value)) << std::hexfloat << value;
    for (const int decimals : {0, 1, 2, 3, 7, 17}) {
      ASSERT_EQ(portable::DecimalText(value, decimals), DecimalText(value, decimals)) << std::hexfloat << value;
    }
  }
}

void ExpectSameReading(const std::string& text) {
  double portableValue = -7.0;
  double libraryValue = -7.0;
  const DecimalRead a = portable::ReadDecimal(text.data(), text.data() + text.size(), portableValue);
  const DecimalRead b = ReadDecimal(text.data(), text.data() + text.size(), libraryValue);
  ASSERT_EQ(a.error, b.error) << text;
  ASSERT_EQ(a.end - text.data(), b.end - text.data()) << text;
  ASSERT_EQ(std::bit_cast<std::uint64_t>(portableValue), std::bit_cast<std::uint64_t>(libraryValue)) << text;
}

TEST(DecimalText, ReadingMatchesTheStandardLibrary) {
  for (const char* text : {"", "-", ".", "-.", "5.", ".5", "-.5", "007", "1.2.3", "12abc", "+1", " 1", "1e5",
                           "0.000", "-0"}) {
    ExpectSameReading(text);
  }
  ExpectSameReading("1" + std::string(400, '0'));                 // beyond the largest double
  ExpectSameReading("0." + std::string(400, '0') + "1");          // below the smallest
  ExpectSameReading("0." + std::string(320, '0') + "25");         // a denormal
  ExpectSameReading("2.4703282292062327e-324");                   // halfway to the smallest, cut at the e
  ExpectSameReading("0." + std::string(323, '0') + "24703282292062328");
  for (const double value : Values()) {
    ExpectSameReading(DecimalText(value));
    ExpectSameReading(DecimalText(value, 2));
  }
}

#endif

}  // namespace
}  // namespace qf
