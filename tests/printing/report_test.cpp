// What a report puts on paper, byte for byte, over small categories: the whole program from the
// main menu's F4 to the end of the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "price_list/list_fixture.h"

namespace qf::test {
namespace {

const VendorRecord kAcme{"Acme Computers", "(212) 555-0101", "(212) 555-0102"};
const VendorRecord kBits{"Bits and Bytes", "(313) 555-0201", "(313) 555-0202"};
const VendorRecord kCasa{"Casa Micro", "(415) 555-0301", ""};

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The description as printed: followed by dots up to column 53.
std::string Dotted(std::string description) {
  if (description.size() < 53) description.resize(53, '.');
  return description;
}

// One printed line of an offer: lead (the dotted description, or nothing on further lines), the
// price from column 57, the vendor's name from 67 and its telephone numbers from 94 and 112.
std::string Offer(const std::string& lead, const std::string& price, const VendorRecord& v) {
  return Padded(lead, 56) + price + "  " + Padded(v.name, 25) + "  " + Padded(v.phone1, 17) + " " +
         Padded(v.phone2, 17) + "\r\n";
}

// F4 and Enter at the main menu, category A, then the search keys.
std::string ReportKeys(const std::string& searchKeys) { return std::string(kToMainMenu) + "<F4><ENTER>a" + searchKeys; }

TEST(Report, ItemsWithAllTheirPricesVendorsAndTelephones) {
  const std::string fiftyThree = "Exactly fifty-three characters long, right to the dot";
  const std::string fiftyFive = "A description of fifty-five characters, up to column 55";
  ASSERT_EQ(fiftyThree.size(), 53u);
  ASSERT_EQ(fiftyFive.size(), 55u);
  const std::string list = "Laser printer, 300 dpi|1~3\r\n"
                           "  Padded name with blanks  |4~2\r\n" +
                           fiftyThree + "|6~1\r\n" + fiftyFive + "|7~1\r\n";
  const auto files = CategoryFixture(
      list, {{1, 129900}, {2, 125050}, {3, 5}, {2, 99999999}, {3, 100}, {3, 4200}, {1, 0}}, {kAcme, kBits, kCasa});
  const auto r = RunScenario(files, ReportKeys("<ENTER>"));
  ASSERT_EQ(r.status, 0) << r.error;
  // A price too wide for its field is marked and pushes its vendor to the next column; the
  // price after it is still read whole.
  const std::string wide = Padded(Dotted("Padded name with blanks"), 56) + "%999999.99" + Padded(kBits.name, 25) + "  " +
                           Padded(kBits.phone1, 17) + " " + Padded(kBits.phone2, 17) + "\r\n";
  const std::string expected = "\x0F"
                               "Reporting on all.\r\n" +
                               Offer(Dotted("Laser printer, 300 dpi"), " 1299.00", kAcme) +
                               Offer("", " 1250.50", kBits) + Offer("", "    0.05", kCasa) + wide +
                               Offer("", "    1.00", kCasa) + Offer(fiftyThree, "   42.00", kCasa) +
                               Offer(fiftyFive, "    0.00", kAcme);
  EXPECT_EQ(r.printed, expected);
}

}  // namespace
}  // namespace qf::test
