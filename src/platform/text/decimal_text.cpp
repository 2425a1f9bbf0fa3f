#include "platform/text/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// libc++ 13 declares no floating-point to_chars and defines no feature macro for them.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define QF_LIBRARY_HAS_FLOAT_CHARS 1
#else
#define QF_LIBRARY_HAS_FLOAT_CHARS 0
#endif

namespace qf {

namespace portable {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// printf's form of value; format takes the precision and then the double.
std::string Printed(const char* format, int precision, double value) {
  const int size = std::snprintf(nullptr, 0, format, precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
  text.pop_back();
  return text;
}

// The digits of "d.ddde[+-]x" and its exponent.
void SplitScientific(const std::string& scientific, std::string& digits, int& exponent) {
  const std::size_t e = scientific.find('e');
  exponent = std::atoi(scientific.c_str() + e + 1);
  digits.clear();
  for (std::size_t i = 0; i < e; ++i) {
    if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
  }
}

bool ReadsBackAs(const std::string& digits, int exponent, double value) {
  const std::string text = std::string(value < 0 ? "-" : "") + digits[0] + "." + digits.substr(1) + "e" +
                           std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr) == value;
}

// The fewest significant digits that read back as value, and the exponent of the first: the
// nearest such digits, as printf rounds. At a power of two the values that read back reach
// further up than down, so the digits just above the nearest may read back where those do not.
void ShortestDigits(double value, std::string& digits, int& exponent) {
  for (int precision = 0;; ++precision) {
    const std::string nearest = Printed("%.*e", precision, value);
    SplitScientific(nearest, digits, exponent);
    if (precision == 16 || ReadsBackAs(digits, exponent, value)) return;
    if (std::abs(std::strtod(nearest.c_str(), nullptr)) > std::abs(value)) continue;
    std::string up = digits;
    int upExponent = exponent;
    std::size_t at = up.size();
    while (at > 0 && up[at - 1] == '9') up[--at] = '0';
    if (at == 0) {
      up.insert(up.begin(), '1');
      up.pop_back();
      ++upExponent;
    } else {
      ++up[at - 1];
    }
    if (ReadsBackAs(up, upExponent, value)) {
      digits = up;
      exponent = upExponent;
      return;
    }
  }
}

std::string NotFinite(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

DecimalRead ReadDecimal(const char* first, const char* last, double& value) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  bool digits = false;
  bool nonZero = false;
  for (; at != last && IsDigit(*at); ++at) {
    digits = true;
    nonZero = nonZero || *at != '0';
  }
  if (at != last && *at == '.') {
    const char* point = at++;
    bool fraction = false;
    for (; at != last && IsDigit(*at); ++at) {
      fraction = true;
      nonZero = nonZero || *at != '0';
    }
    // A point with no digit on either side is not part of the number.
    if (!digits && !fraction) at = point;
    digits = digits || fraction;
  }
  if (!digits) return {first, std::errc::invalid_argument};
  const std::string text(first, at);
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0.0 && nonZero)) return {at, std::errc::result_out_of_range};
  value = read;
  return {at, std::errc{}};
}

std::string DecimalText(double value) {
  if (!std::isfinite(value)) return NotFinite(value);
  // Every fixed text of a whole number has the same length; the exact one is the nearest.
  if (std::trunc(value) == value) {
    return Printed("%.*f", 0, value);
  }
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  const bool negative = std::signbit(value);
  std::string text = negative ? "-" : "";
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else {
    // Not a whole number: there are digits after the point.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    text += digits.substr(0, whole);
    text += '.';
    text += digits.substr(whole);
  }
  return text;
}

std::string DecimalText(double value, int decimals) {
  if (!std::isfinite(value)) return NotFinite(value);
  return Printed("%.*f", decimals, value);
}

}  // namespace portable

#if QF_LIBRARY_HAS_FLOAT_CHARS

DecimalRead ReadDecimal(const char* first, const char* last, double& value) {
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  return {end, error};
}

namespace {

template <typename... Precision>
std::string ToChars(double value, Precision... decimals) {
  std::string text(400, '\0');
  for (;;) {
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals...);
    if (error == std::errc{}) {
      text.resize(static_cast<std::size_t>(end - text.data()));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

std::string DecimalText(double value) { return ToChars(value); }
std::string DecimalText(double value, int decimals) { return ToChars(value, decimals); }

#else

DecimalRead ReadDecimal(const char* first, const char* last, double& value) {
  return portable::ReadDecimal(first, last, value);
}
std::string DecimalText(double value) { return portable::DecimalText(value); }
std::string DecimalText(double value, int decimals) { return portable::DecimalText(value, decimals); }

#endif

}  // namespace qf
