// The fixed text forms of prices and list lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace qf {

// A numeric field ("#####.##") that always keeps the field's width on the screen. A value too
// wide for it keeps the overflow mark "%" and loses its decimals; when even its whole part does
// not fit, the field is all "%".
std::string ScreenNumberField(std::string_view pattern, double value);

// The list line of an item table entry and its number as it stands from column 3: the number
// in five columns, the 55-character description, six blanks and the price field (75 characters
// for the table's numbers 1 to 800).
std::string ListLineText(std::string_view entry, std::int64_t number);

}  // namespace qf
