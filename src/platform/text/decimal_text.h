// Doubles in plain decimal notation, without exponent, exactly as std::to_chars and
// std::from_chars give them in chars_format::fixed. Some standard libraries (Emscripten's libc++)
// lack the floating-point forms of those: there the portable forms below stand in for them.
#pragma once
#include <string>
#include <system_error>

namespace qf {

struct DecimalRead {
  const char* end;  // just past the number; first when there was none
  std::errc error;  // none, invalid_argument (no number) or result_out_of_range
};

// An optional "-", digits, an optional point and more digits, at least one digit in all. value
// is left as it was unless the result is std::errc{}.
DecimalRead ReadDecimal(const char* first, const char* last, double& value);
// The fewest digits that read back as the same double (1234.5, 0.05, 12, -1.99).
std::string DecimalText(double value);
// Exactly decimals digits after the point, rounded as the exact binary value says.
std::string DecimalText(double value, int decimals);

// The same on the C library's strtod and snprintf, on every build, so that they can be held to
// the standard library's results where it has them.
namespace portable {
DecimalRead ReadDecimal(const char* first, const char* last, double& value);
std::string DecimalText(double value);
std::string DecimalText(double value, int decimals);
}  // namespace portable

}  // namespace qf
