// What a report puts on paper, byte for byte, over small categories: the whole program from the
// main menu's F4 to the end of the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/report_fixture.h"

namespace qf::test {
namespace {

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

// The header line for the terms typed in the search window.
TEST(Report, HeaderFormsAndPrintZones) {
  struct Case {
    const char* keys;
    std::string header;
  };
  const Case cases[] = {
      {"<ENTER>", "Reporting on all."},
      // Term 1 blank and term 2 filled: the search ignores term 2, and so does the header.
      {"<DOWN>ab<ENTER><ENTER>", "Reporting on all."},
      {"   <ENTER>", "Reporting on all."},
      // 27 characters: one blank to the zone at 28; 30: twelve blanks; an empty term 3.
      {"ab<ENTER>cd<ENTER><ENTER>", "Reporting on selections: AB CD" + std::string(12, ' ')},
      // A term ending on a zone boundary is still followed by a whole zone.
      {"abc<ENTER>d<ENTER>ef<ENTER>", "Reporting on selections: ABC" + std::string(14, ' ') + "D" + std::string(13, ' ') + "EF"},
  };
  const auto files = CategoryFixture("ABC D EF AB CD|1~1\r\n", {{1, 100}}, {kAcme});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto r = RunScenario(files, ReportKeys(c.keys));
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.printed.substr(0, r.printed.find("\r\n") + 2), "\x0F" + c.header + "\r\n");
    EXPECT_EQ(r.printed.find('\x0C'), std::string::npos);
  }
}

TEST(Report, ASearchWithoutAMatchPrintsTheHeaderOnly) {
  const auto files = CategoryFixture(NumberedItems(3), NumberedPrices(3), {kAcme});
  const auto r = RunScenario(files, ReportKeys("zzz<ENTER><ENTER><DUMP>"));
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.printed, "\x0FReporting on selections: ZZZ" + std::string(28, ' ') + "\r\n");
  EXPECT_NE(Text(r.snapshots.at(0), 25).find("No Matches on this search information.  Please try another"),
            std::string::npos);
}

// Lines on each paper page, the pages separated by form feeds.
std::vector<int> PageLengths(const std::string& printed) {
  std::vector<int> pages{0};
  const std::string body = printed.substr(printed.find("\r\n") + 2);  // after the header
  for (char c : body) {
    if (c == '\n') ++pages.back();
    if (c == '\x0C') pages.push_back(0);
  }
  return pages;
}

TEST(Report, PagesEndAfterFiftyTwoLinesWhileTheListGoesOn) {
  struct Case {
    const char* name;
    std::string list;
    std::string keys;
    std::vector<int> pages;
  };
  const std::string fiftyOne = NumberedItems(51);
  const Case cases[] = {
      {"53 items", NumberedItems(53), "<ENTER>", {52, 1}},
      {"52 items, then the end of the file", NumberedItems(52), "<ENTER>", {52}},
      // The last match fills the page and non-matching lines follow: an empty last page.
      {"52 matches, then other lines", NumberedItems(52) + "Other|1~1\r\nOther|1~1\r\n", "item<ENTER><ENTER>", {52, 0}},
      // 51 lines, then an item of three prices: the page ends after 54 lines.
      {"51 items, then three prices", fiftyOne + "Triple|1~3\r\nLast|2~1\r\n", "<ENTER>", {54, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunScenario(CategoryFixture(c.list, NumberedPrices(60), {kAcme}), ReportKeys(c.keys));
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(PageLengths(r.printed), c.pages);
  }
}

TEST(Report, TheUnpackingErrorLineStandsOnPaperBeforeItsItem) {
  // Record 9 is past the end of the price file: its vendor number 0 cannot be read, and the
  // line shows the vendor read before it.
  const auto files = CategoryFixture("Good|1~1\r\nGhost|9~1\r\n", {{2, 1500}}, {kAcme, kBits});
  const auto r = RunScenario(files, ReportKeys("<ENTER>"));
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string ghostEntry = Padded(Padded("Ghost", 55) + "    0.00|9~1", 75);
  const std::string expected = "\x0FReporting on all.\r\n" + Offer(Dotted("Good"), "   15.00", kBits) +
                               "*************Error unpacking " + ghostEntry + " vdrnum= 0\r\n" +
                               Offer(Dotted("Ghost"), "    0.00", kBits);
  EXPECT_EQ(r.printed, expected);
}

TEST(Report, AnUnpackingErrorLineLongerThanThePaperGoesOnOnTheNextLine) {
  // Too long to be filled to 55 characters: the error line names the whole list line and the
  // vendor, past the printer's 134 columns.
  std::string description;
  while (description.size() < 120) description += "Long description " + std::to_string(description.size()) + " ";
  description.resize(120);
  const auto files = CategoryFixture(description + "|1~1\r\n", {{2, 1500}}, {kAcme, kBits});
  const auto r = RunScenario(files, ReportKeys("<ENTER>"));
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string line = "*************Error unpacking " + description + "|1~1 vdrnum= 2";
  ASSERT_GT(line.size(), 134u);
  EXPECT_NE(r.printed.find("\r\n" + line.substr(0, 134) + "\r\n" + line.substr(134) + "\r\n"), std::string::npos)
      << r.printed;
}

TEST(Report, AnItemWithoutPricesEndsItsLineAndTheNextStartsOnANewOne) {
  const auto files = CategoryFixture("Lonely|1~0\r\nNext|1~1\r\n", {{1, 700}}, {kAcme});
  const auto r = RunScenario(files, ReportKeys("<ENTER>"));
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.printed, "\x0FReporting on all.\r\n" + Dotted("Lonely") + "\r\n" + Offer(Dotted("Next"), "    7.00", kAcme));
}

TEST(Report, ATildeInTheDescriptionIsPartOfItsText) {
  const auto files = CategoryFixture("Cable ~1 m|1~1\r\n", {{1, 350}}, {kAcme});
  const auto r = RunScenario(files, ReportKeys("<ENTER>"));
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.printed, "\x0FReporting on all.\r\n" + Offer(Dotted("Cable ~1 m"), "    3.50", kAcme));
}

}  // namespace
}  // namespace qf::test
