// Taking an UnpackedItem apart, as item detail and the report both read it.
#include "data/unpacked_item.h"

#include <gtest/gtest.h>

#include <string>

namespace qf {
namespace {

TEST(UnpackedItem, SplitsDescriptionPricesAndVendors) {
  // The "~" at character 8 lies inside the fixed 55-character description, so it must not count as
  // the separator before the vendors. The results drop the description's outer blanks but keep the
  // leading blanks of the prices.
  const std::string described = "  Modem~2400" + std::string(43, ' ');  // 55 characters with a "~"
  struct Case {
    std::string item;
    std::string_view description, prices, vendors;
  };
  const Case cases[] = {
      {described + "   12.50   13.00~Acme", "Modem~2400", "   12.50   13.00", "Acme"},
      {described + "   12.50", "Modem~2400", "   12.50", ""},
      {described + "~", "Modem~2400", "", ""},
      {"Short", "Short", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const UnpackedParts parts = SplitUnpackedItem(c.item);
    EXPECT_EQ(parts.description, c.description) << c.item;
    EXPECT_EQ(parts.prices, c.prices) << c.item;
    EXPECT_EQ(parts.vendors, c.vendors) << c.item;
  }
}

TEST(UnpackedItem, VendorEntryFieldsAndShortLists) {
  // Name 4 + 21 = 25, first telephone 8 + 9 = 17, second 17 once the next line adds its 9 blanks:
  // 59 characters, so Bolt begins at offset 59. A list that ends inside an entry gives a shortened
  // name and empty telephones.
  const std::string first = std::string("Acme") + std::string(21, ' ') + "555-0101" + std::string(9, ' ') + "555-0102";
  const std::string vendors = first + std::string(9, ' ') + "Bolt";
  const VendorFields a = VendorEntryAt(vendors, 0);
  EXPECT_EQ(a.name, "Acme" + std::string(21, ' '));
  EXPECT_EQ(a.phone1, "555-0101" + std::string(9, ' '));
  EXPECT_EQ(a.phone2, "555-0102" + std::string(9, ' '));
  const VendorFields b = VendorEntryAt(vendors, kVendorEntryWidth);
  EXPECT_EQ(b.name, "Bolt");
  EXPECT_EQ(b.phone1, "");
  EXPECT_EQ(b.phone2, "");
}

}  // namespace
}  // namespace qf
