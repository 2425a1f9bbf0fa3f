// Small category fixtures for the price list's scenarios: the list file, its price records and
// the vendor file, built from plain values.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "support/shell_fixture.h"

namespace qf::test {

inline std::string PriceFile(const std::vector<PriceRecord>& records) {
  std::string bytes;
  for (const PriceRecord& r : records) bytes += EncodePriceRecord(r);
  return bytes;
}

inline std::string VendorFile(const std::vector<VendorRecord>& records) {
  std::string bytes;
  for (const VendorRecord& r : records) bytes += EncodeVendorRecord(r);
  return bytes;
}

// Vendor n is "Vendor n" with the telephone numbers "555-000n" and "555-100n".
inline std::vector<VendorRecord> NumberedVendors(int count) {
  std::vector<VendorRecord> vendors;
  for (int n = 1; n <= count; ++n) {
    vendors.push_back({"Vendor " + std::to_string(n), "555-000" + std::to_string(n), "555-100" + std::to_string(n)});
  }
  return vendors;
}

// The shell's files and the XT category (menu key A) with the given list, prices and vendors.
inline FixtureFiles CategoryFixture(const std::string& list, const std::vector<PriceRecord>& prices,
                                    const std::vector<VendorRecord>& vendors = NumberedVendors(3)) {
  FixtureFiles files = ShellFixture();
  files["XT.SVV"] = list;
  files["XT.RND"] = PriceFile(prices);
  files["VENDORS.RE2"] = VendorFile(vendors);
  return files;
}

// Lines "Item n|n~1" for n = 1 to count, each with price record n.
inline std::string NumberedItems(int count, std::string_view prefix = "Item") {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    text += std::string(prefix) + " " + std::to_string(n) + "|" + std::to_string(n) + "~1\r\n";
  }
  return text;
}

// Price record n: vendor 1, n dollars.
inline std::vector<PriceRecord> NumberedPrices(int count) {
  std::vector<PriceRecord> prices;
  for (int n = 1; n <= count; ++n) prices.push_back({1, n * 100});
  return prices;
}

// Up to the price list's search window: title, help introduction, the menu, category A.
inline const std::string kToSearchWindow = std::string(kToMainMenu) + "a";
// On to the first page of an empty search (Enter in field 1).
inline const std::string kToFirstPage = kToSearchWindow + "<ENTER>";

}  // namespace qf::test
