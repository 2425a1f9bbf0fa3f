#include "platform/text/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/text/decimal_text.h"

namespace qf {

double Val(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t start = pos;
  bool digits = false;
  std::uint64_t whole = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    whole = whole * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    ++pos;
    digits = true;
  }
  // A whole number of up to 15 digits is exact in a double: no need to read it again.
  constexpr std::size_t kExactDigits = 15;
  if (digits && pos - start <= kExactDigits && (pos == text.size() || text[pos] != '.')) {
    const auto value = static_cast<double>(whole);
    return negative ? -value : value;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      ++pos;
      digits = true;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + pos;
  // A lone "5." or ".5" both read as they are.
  const DecimalRead read = ReadDecimal(first, last, value);
  if (read.error == std::errc::result_out_of_range) {
    // Either far too large or a denormal-small fraction; digits before the point tell which.
    bool large = false;
    for (const char* p = first; p < last && *p != '.'; ++p) {
      if (*p != '0') large = true;
    }
    value = large ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (read.error != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

std::int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);  // the default rounding mode is to even
  constexpr double kMax = 9223372036854774784.0;  // largest double below 2^63
  if (rounded >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

std::string PlainNumberText(double value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  if (value == 0.0) return "0";
  return DecimalText(value);
}

std::string SignedNumberText(double value) {
  std::string text = PlainNumberText(value);
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

std::string ConsoleNumberText(double value) { return SignedNumberText(value) + ' '; }

std::string FormatNumberField(std::string_view pattern, double value) {
  const std::size_t point = pattern.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  if (!std::isfinite(value)) value = std::isnan(value) ? 0.0 : (value > 0 ? 1e300 : -1e300);
  // Half away from zero at the last decimal, then the exact digits.
  // Powers of ten up to 1e22 are exact doubles, as pow gives them.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double scale = decimals < 23 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
  double scaled = std::abs(value) * scale;
  scaled = std::floor(scaled + 0.5);
  double rounded = std::copysign(scaled / scale, value);
  if (rounded == 0.0) rounded = 0.0;  // no "-0.00"
  std::string digits = DecimalText(rounded, decimals);
  const std::size_t width = pattern.size();
  if (digits.size() > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace qf
