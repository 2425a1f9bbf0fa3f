// Prices as spreadsheets write them: a currency sign, thousands separators, a decimal comma.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qf::data_tool {

struct PriceReading {
  std::optional<std::int32_t> cents;
  std::string problem;  // why there are none, to follow the quoted price in a message
};

// "1299.00", "$1,299.00", "-$5" to exact cents; with decimalComma, and only then, "1.299,00",
// "1 299,00" and "1299,00" too. Grouping must be in threes, as spreadsheets write it.
PriceReading ReadPrice(std::string_view text, bool decimalComma);

}  // namespace qf::data_tool
