// The offers of the report tests: one vendor, Acme, and the line the report prints for an offer
// of it.
#pragma once
#include <string>
#include <string_view>

#include "core/records.h"

namespace qf::test {

inline const VendorRecord kAcme{"Acme Computers", "(212) 555-0101", "(212) 555-0102"};

// Whole dollars as the report prints them: "12.00".
inline std::string Dollars(int n) { return std::to_string(n) + ".00"; }

// The printed line of an offer of Acme, without its line end: the description dotted out to
// column 53 (blanks for an item's further offers), the price right-aligned in 8 columns, the
// vendor and the two telephone numbers, blanks to column 128.
inline std::string AcmeOfferLine(const std::string& description, std::string_view price) {
  std::string line = description;
  if (!description.empty()) line.resize(53, '.');
  line.resize(56, ' ');
  if (price.size() < 8) line.append(8 - price.size(), ' ');
  line += std::string(price) + "  " + kAcme.name;
  line.resize(93, ' ');
  line += kAcme.phone1;
  line.resize(111, ' ');
  line += kAcme.phone2;
  line.resize(128, ' ');
  return line;
}

}  // namespace qf::test
