// Turning list lines and entries into prices and vendor details, with the error line that
// reports a record that cannot be read or a description that does not fit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"

namespace qf {

// On the screen the error line of an unpacking stands on row 2, above the frame, in the columns
// that the price list blanks before each search.
inline constexpr int kUnpackErrorRow = 2;
inline constexpr std::size_t kUnpackErrorWidth = 77;

// The price of a record in dollars with two decimals, blank-filled on the left to 8 characters
// (a wider text is left as it is).
std::string PriceText(const PriceRecord& record);
// The same, appended to out.
void AppendPriceText(std::string& out, const PriceRecord& record);

// The length of the first price text of an UnpackedItem's price list: 8 characters, or more for
// a price of a hundred thousand dollars or more, which is left unfilled (up to its two decimals).
std::size_t PriceTextWidth(std::string_view prices);

// "*************Error unpacking " + the text as given + " vdrnum=" + the vendor number.
std::string UnpackErrorLine(std::string_view given, std::int32_t vendorNumber);

// An ItemLine becomes its ItemEntry (not yet cut to 75 characters), reading its first price
// record from the price channel.
void UnpackListEntry(Program& p, std::string& text);

// An ItemEntry becomes its UnpackedItem: description, the prices, "~", the vendors. Records are
// read up to the end of the price file and at most one past it; of the record numbers below 1
// only the first is tried. The rest of the count is dropped. When offerFailed is given, it gets
// for each offer whether its price or vendor record could not be read (the buffer's earlier
// values then stand in the text).
void UnpackItemDetail(Program& p, std::string& text, std::vector<bool>* offerFailed = nullptr);

}  // namespace qf
