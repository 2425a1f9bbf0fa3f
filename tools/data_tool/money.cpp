/*
 * Converts between dollar text and cents in integer arithmetic, so no price passes through a
 * rounding floating type.
 */
#include "money.h"

#include <cstdlib>
#include <limits>

namespace qf::data_tool {

std::optional<std::int32_t> ParseDollars(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++pos;
  std::int64_t cents = 0;
  int digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    cents = cents * 10 + (text[pos] - '0');
    // Tested after each digit, this bound keeps both the next step and the multiplication by 100
    // far from 64-bit overflow.
    if (cents > std::int64_t{1} << 40) return std::nullopt;
  }
  cents *= 100;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int decimals = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++decimals) {
      if (decimals == 2) return std::nullopt;
      // The first decimal counts ten cents: "-1.5" becomes 100 + 50, then -150.
      cents += (text[pos] - '0') * (decimals == 0 ? 10 : 1);
    }
    digits += decimals;
  }
  if (pos != text.size() || digits == 0) return std::nullopt;
  if (negative) cents = -cents;
  if (cents < std::numeric_limits<std::int32_t>::min() || cents > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(cents);
}

std::string DollarsText(std::int32_t cents) {
  // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t value = cents;
  const std::int64_t magnitude = std::llabs(value);
  std::string fraction = std::to_string(magnitude % 100);
  if (fraction.size() < 2) fraction.insert(fraction.begin(), '0');
  return (value < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

// The sign takes a place too: 9999999 ("99999.99") fits, -1000000 ("-10000.00") does not.
bool PriceFitsField(std::int32_t cents) { return DollarsText(cents).size() <= 8; }

}  // namespace qf::data_tool
