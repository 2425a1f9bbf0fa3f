// The portable decimal forms against the standard library's, over many values: where a build
// uses them instead, number text and key scripts must come out the same to the last digit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/decimal_text.h"
#include "platform/text/decimal_values.h"

namespace qf {
namespace {

std::vector<double> Values() { return DecimalTestValues(); }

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

TEST(DecimalText, TheDigestOfTheValuesIsTheNativeOne) { EXPECT_EQ(DecimalDigest(Values()), kNativeDecimalDigest); }
#endif

}  // namespace
}  // namespace qf
