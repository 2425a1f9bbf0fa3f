// Prices as the source writes them (dollars with up to two decimals) and as the files hold them
// (whole cents in a signed 32-bit integer).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qf::data_tool {

// "1299.00", "1299", "-1.5" to cents, exactly; nullopt for anything else, more than two
// decimals, or a value outside the 32-bit range.
std::optional<std::int32_t> ParseDollars(std::string_view text);

// Cents as dollars with two decimals: 129900 gives "1299.00", -199 gives "-1.99".
std::string DollarsText(std::int32_t cents);

// Whether the price text the program makes of the cents fits its 8-character field.
bool PriceFitsField(std::int32_t cents);

}  // namespace qf::data_tool
