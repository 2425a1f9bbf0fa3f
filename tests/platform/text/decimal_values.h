// The values the decimal forms are held to, the same on every build, and a digest of what a build
// makes of them: a build whose library lacks floating-point to_chars (the web build) must come to
// the digest of the native build's library.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/text/decimal_text.h"
#include "platform/text/number_text.h"

namespace qf {

// As std::bit_cast, which Emscripten's libc++ lacks.
inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline double DoubleOf(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline std::vector<double> DecimalTestValues() {
  std::vector<double> values = {0.0,       -0.0,      0.1,     0.2,     0.3,       1.0 / 3,  2.0 / 3,     0.05,
                                1234.5,    -1.99,     12.0,    1e-7,    5e-324,    DBL_MIN,  DBL_MAX,     -DBL_MAX,
                                1e15,      1e16,      1e17,    1e21,    1e22,      1e23,     9007199254740991.0,
                                9007199254740993.0,   4503599627370495.5,  0.5,     2.5,       1e-300,   123456.789,
                                99999.995, 21474836.47, -21474836.48, 0.015, 1.005, 1e100};
  // Powers of two, where the doubles that read back reach further up than down.
  for (int exponent = -1074; exponent <= 1023; ++exponent) values.push_back(std::ldexp(1.0, exponent));
  std::mt19937_64 random(20270102);
  for (int i = 0; i < 30000; ++i) {
    // Any bit pattern, and the figures a program of prices and screen positions meets.
    const double any = DoubleOf(random());
    if (std::isfinite(any)) values.push_back(any);
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 4000000000) - 2000000000) / 100.0);
    const auto mantissa = static_cast<double>(random() >> 11);
    const int exponent = static_cast<int>(random() % 200) - 120;
    values.push_back(std::ldexp(mantissa, exponent));
  }
  return values;
}

// By name: the numbers of errno values differ between C libraries.
inline std::string ErrorName(std::errc error) {
  if (error == std::errc{}) return "ok";
  return error == std::errc::result_out_of_range ? "range" : "invalid";
}

// FNV-1a over the texts the program makes of each value and what reading them back gives.
inline std::uint64_t DecimalDigest(const std::vector<double>& values) {
  std::uint64_t digest = 14695981039346656037ull;
  auto add = [&digest](const std::string& text) {
    for (const char c : text + '\n') digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  for (const double value : values) {
    for (const std::string& text : {DecimalText(value), DecimalText(value, 2), DecimalText(value, 7),
                                    PlainNumberText(value), FormatNumberField("#####.##", value)}) {
      add(text);
      double back = 0;
      const DecimalRead read = ReadDecimal(text.data(), text.data() + text.size(), back);
      add(std::to_string(BitsOf(back)) + ' ' + std::to_string(read.end - text.data()) + ' ' +
          ErrorName(read.error) + ' ' +
          std::to_string(BitsOf(Val(text))));
    }
  }
  return digest;
}

// What the native build's standard library makes of DecimalTestValues().
inline constexpr std::uint64_t kNativeDecimalDigest = 16011831436016881898ull;

}  // namespace qf
