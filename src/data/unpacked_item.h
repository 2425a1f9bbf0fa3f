// Reading an UnpackedItem: the description, the price list up to the "~" that unpacking put after
// it, and the vendor list of fifty-nine characters an offer after that.
#pragma once
#include <cstddef>
#include <string_view>

#include "core/records.h"

namespace qf {

// One price in the price list, right-aligned: "    2.50".
inline constexpr std::size_t kPriceEntryWidth = 8;

// One offer's vendor characters: the name and the two telephone numbers.
inline constexpr std::size_t kVendorEntryWidth = kVendorNameWidth + 2 * kPhoneWidth;  // 59

struct UnpackedParts {
  std::string_view description;  // the first 55 characters, without leading and trailing blanks
  std::string_view prices;       // after the description, up to the "~"
  std::string_view vendors;      // after the "~"; empty without one
};

// The parts of an UnpackedItem; a "~" inside the description is part of its text. The parts
// look into item.
UnpackedParts SplitUnpackedItem(std::string_view item);

struct VendorFields {
  std::string_view name, phone1, phone2;
};

// The vendor entry that starts at offset at of a vendor list; fields past its end are empty or
// short.
VendorFields VendorEntryAt(std::string_view vendors, std::size_t at);

}  // namespace qf
