// The item detail window, cell by cell, its pages for more than six prices, and the screen put
// back exactly afterwards.
#include "query/item_detail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_machine.h"
#include "support/list_fixture.h"

namespace qf::test {
namespace {

// Cuts as well as pads: a text longer than the width loses its end.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Opens price and vendor files on their channels and paints a background that differs from row to
// row, so that a cell put back wrongly shows up. Row 7, for instance, is filled with H after
// SetColour(7, 2).
struct DetailBench {
  explicit DetailBench(const std::vector<PriceRecord>& prices, const std::vector<VendorRecord>& vendors = NumberedVendors(3)) {
    fake.m.files.OpenRandom(kPriceChannel, folder.Write("XT.RND", PriceFile(prices)), kPriceRecordLength);
    fake.m.files.OpenRandom(kVendorChannel, folder.Write("VENDORS.RE2", VendorFile(vendors)), kVendorRecordLength);
    Console& con = fake.m.console;
    for (int row = 1; row <= 25; ++row) {
      con.SetColour(row % 16, (row / 3) % 8);
      con.Locate(row, 1);
      con.Print(std::string(79, static_cast<char>('A' + row)));
    }
    // A cursor position that the window has to restore; the first test checks for 24 and 7
    // afterwards.
    con.Locate(24, 7);
    con.ShowCursor(false);
  }
  // Declared before fake, so it is destroyed after it and the folder outlasts the files fake has
  // open.
  TempFolder folder;
  FakeProgram fake;
};

// The screen as the user saw it at a key wait.
struct Seen {
  // Only a reference, so the captured grid must outlive this object. Rows and columns count from 1
  // in a grid of 80 columns: row 12, column 14 is index 11 * 80 + 13 = 893.
  const CellGrid& cells;
  std::string Text(int row, int col, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(cells[(row - 1) * 80 + col - 1 + i].ch);
    return s;
  }
  std::uint8_t Attr(int row, int col) const { return cells[(row - 1) * 80 + col - 1].attr; }
};

TEST(ShowItemDetail, OnePriceCellByCellThenTheScreenComesBack) {
  DetailBench bench({{2, 1234}});
  FakeProgram& fake = bench.fake;
  fake.Key(kEnter);
  // The item line holds the description in 55 columns, the price in 8, then the number of the
  // first price record and the count of records: "|1~1" is one price from record 1.
  fake.p.itemTable[2] = Pad(Pad("Modem 2400 *dealer", 55) + "   12.34|1~1", 75);
  const CellGrid before = fake.m.console.Cells();
  // The fractional position 2.5 must still select itemTable[2].
  ShowItemDetail(fake.p, 2.5);
  ASSERT_EQ(fake.backend.screens.size(), 1u);
  const Seen s{fake.backend.screens[0]};
  const ColourScheme& c = fake.p.colours;
  const std::uint8_t info = static_cast<std::uint8_t>(c[InfoBack] * 16 + c[InfoFore]);
  const std::uint8_t normal = static_cast<std::uint8_t>(c[NormalBack] * 16 + c[NormalFore]);

  // Expected picture: rows 2 and 3 untouched, everything else as laid out.
  std::vector<std::string> text(26);
  // Sized 26 by 81 so that rows and columns can be used from 1. The strings in text count columns
  // from 0, which is why put subtracts 1 there but not for attr.
  std::vector<std::vector<std::uint8_t>> attr(26, std::vector<std::uint8_t>(81, 0));
  auto put = [&](int row, int col, const std::string& t, std::uint8_t a) {
    text[row].replace(col - 1, t.size(), t);
    for (std::size_t i = 0; i < t.size(); ++i) attr[row][col + i] = a;
  };
  // Starts from the screen before the call, so whatever the puts below leave alone is expected
  // unchanged. Later puts overwrite earlier ones, so frames come before their contents.
  for (int row = 1; row <= 25; ++row) {
    text[row] = std::string(80, ' ');
    for (int col = 1; col <= 80; ++col) {
      text[row][col - 1] = static_cast<char>(before[(row - 1) * 80 + col - 1].ch);
      attr[row][col] = before[(row - 1) * 80 + col - 1].attr;
    }
  }
  const auto keyLine = static_cast<std::uint8_t>(c[KeyLineBack] * 16 + c[KeyLineFore]);
  put(1, 1, Pad(" F1=HELP    F2=MENU    F5=ORDER INFO.   F10=EXIT TO DOS", 80), keyLine);
  put(4, 6, "\xC9" + std::string(68, '\xCD') + "\xBB", info);
  for (int row = 5; row <= 24; ++row) put(row, 6, "\xBA" + std::string(68, ' ') + "\xBA", info);
  put(25, 6, "\xC8" + std::string(68, '\xCD') + "\xBC", info);
  put(6, 10, std::string(62, ' '), normal);
  // The 18 characters of the description are centred in a bar of 62 columns: (62 - 18) / 2 = 22 on
  // each side.
  put(6, 10, std::string(22, ' ') + "Modem 2400 *dealer" + std::string(22, ' '), normal);
  put(7, 8, std::string(66, '\xC4'), info);
  // The note is expected because the description contains an asterisk.
  put(8, 21, "NOTE: These vendors sell to dealers only.", info);
  put(10, 17, "Price     Vendor                     Phone Numbers", info);
  put(11, 10, "\xDA" + std::string(60, '\xC4') + "\xBF", info);
  for (int row = 12; row <= 22; ++row) put(row, 10, "\xB3" + std::string(60, ' ') + "\xB3", info);
  put(23, 10, "\xC0" + std::string(60, '\xC4') + "\xD9", info);
  put(12, 14, "   12.34", info);
  put(12, 27, Pad("Vendor 2", 25), info);
  put(12, 54, Pad("555-0002", 17), info);
  // Each entry takes two rows, the second for the vendor's other phone number.
  put(13, 54, Pad("555-1002", 17), info);
  put(24, 26, "<< Hit any key to continue. >>", info);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.Text(row, 1, 80), text[row]) << "row " << row;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.Attr(row, col), attr[row][col]) << row << "," << col;
  }
  EXPECT_EQ(fake.p.helpContext, kHelpItemDetail);

  // The comparison covers characters and attributes of the whole screen.
  EXPECT_EQ(fake.m.console.Cells(), before);
  EXPECT_EQ(fake.m.console.Row(), 24);
  EXPECT_EQ(fake.m.console.Col(), 7);
  // Unlike the cells and the cursor, the colours are not put back: DetailBench last set 9 and 0
  // for row 25, and the window leaves the normal pair.
  EXPECT_EQ(fake.m.console.Fore(), c[NormalFore]);
  EXPECT_EQ(fake.m.console.Back(), c[NormalBack]);
}

TEST(ShowItemDetail, DescriptionsAndShortPriceLists) {
  struct Case {
    std::string description;
    std::string reference;
    std::string row6;      // columns 10-72
    std::string row12;     // columns 14-21, the first price
    bool note;
  };
  // The left margin is half of 62 less the length, with a half going to the even neighbour: 55
  // characters give 3.5 and so 4, 53 give 4.5 and also 4, 51 give 5.5 and so 6. With a count of 0
  // the first entry shows 0.00, although the item line says 1.00.
  const Case cases[] = {
      {std::string(55, 'D'), "|1~1", std::string(4, ' ') + std::string(55, 'D') + std::string(4, ' '), "    1.00", false},
      {std::string(53, 'D'), "|1~1", std::string(4, ' ') + std::string(53, 'D') + std::string(6, ' '), "    1.00", false},
      {std::string(51, 'D'), "|1~1", std::string(6, ' ') + std::string(51, 'D') + std::string(6, ' '), "    1.00", false},
      {"", "|1~1", std::string(63, ' '), "    1.00", false},
      {"*first", "|1~1", std::string(28, ' ') + "*first" + std::string(29, ' '), "    1.00", true},
      {"No prices", "|1~0", std::string(26, ' ') + "No prices" + std::string(28, ' '), "    0.00", false},
  };
  for (const Case& c : cases) {
    DetailBench bench({{1, 100}});
    bench.fake.Key(kEnter);
    bench.fake.p.itemTable[2] = Pad(Pad(c.description, 55) + "    1.00" + c.reference, 75);
    ShowItemDetail(bench.fake.p, 2);
    const Seen s{bench.fake.backend.screens.at(0)};
    EXPECT_EQ(s.Text(6, 10, 63), c.row6.substr(0, 62) + (c.row6.size() > 62 ? c.row6.substr(62, 1) : " ")) << c.description;
    EXPECT_EQ(s.Text(12, 14, 8), c.row12) << c.description;
    EXPECT_EQ(s.Text(8, 21, 5) == "NOTE:", c.note) << c.description;
    EXPECT_EQ(s.Text(14, 11, 60), std::string(60, ' ')) << c.description;  // no second entry
  }
}

TEST(ShowItemDetail, MoreThanSixPricesArePagedSixAtATime) {
  std::vector<PriceRecord> prices;
  // Vendors go round 2, 3, 1 and the price in cents is n * 100, so each price tells which record
  // it came from: record 7 is vendor 2 at 7.00.
  for (int n = 1; n <= 14; ++n) prices.push_back({n % 3 + 1, n * 100});
  DetailBench bench(prices);
  FakeProgram& fake = bench.fake;
  // One screen is kept for each key wait, so these five keys give pages 1, 2, 3, 3 and 2.
  fake.Press(scan::PgDn);
  fake.Press(scan::PgDn);
  fake.Press(scan::PgDn);  // past the last page: refused
  fake.Press(scan::PgUp);
  fake.Key(kEnter);
  fake.p.itemTable[2] = Pad(Pad("Big", 55) + "    1.00|1~14", 75);
  const CellGrid before = fake.m.console.Cells();
  ShowItemDetail(fake.p, 2);
  ASSERT_EQ(fake.backend.screens.size(), 5u);
  const auto hint = [](const char* page) {
    std::string h = std::string("Page ") + page + ".  PgDn/PgUp: more prices.  Other keys: continue.";
    // The hint is 60 characters long, which leaves a margin of 4 on the left of the 68 columns.
    const std::size_t left = (68 - h.size()) / 2;
    return Pad(std::string(left, ' ') + h, 68);
  };
  const Seen first{fake.backend.screens[0]};
  EXPECT_EQ(first.Text(24, 7, 68), hint("1 of 3"));
  EXPECT_EQ(first.Text(12, 14, 8), "    1.00");
  // The sixth entry starts at row 12 + 5 * 2 = 22, so its second phone number falls on row 23, the
  // bottom edge of the box.
  EXPECT_EQ(first.Text(22, 14, 8), "    6.00");
  EXPECT_EQ(first.Text(23, 54, 8), "555-1001");  // the sixth's second number, over the box edge
  const Seen second{fake.backend.screens[1]};
  EXPECT_EQ(second.Text(24, 7, 68), hint("2 of 3"));
  EXPECT_EQ(second.Text(12, 14, 8), "    7.00");
  EXPECT_EQ(second.Text(12, 27, 8), "Vendor 2");
  // The number covers columns 54 to 70 of the edge: 1 corner, 43 line characters, 17 for the
  // number and 1 corner make 62.
  EXPECT_EQ(second.Text(23, 10, 62), "\xC0" + std::string(43, '\xC4') + Pad("555-1001", 17) + "\xD9");
  const Seen third{fake.backend.screens[2]};
  EXPECT_EQ(third.Text(24, 7, 68), hint("3 of 3"));
  EXPECT_EQ(third.Text(12, 14, 8), "   13.00");
  EXPECT_EQ(third.Text(14, 14, 8), "   14.00");
  // Page 3 has only prices 13 and 14. The rows below must be blank and the edge whole again, with
  // nothing left over from page 2.
  EXPECT_EQ(third.Text(16, 11, 60), std::string(60, ' '));
  EXPECT_EQ(third.Text(23, 10, 62), "\xC0" + std::string(60, '\xC4') + "\xD9");
  // Exactly one tone: the refused PgDn sounds, the page changes do not.
  EXPECT_EQ(fake.backend.sounds, std::vector<std::string>{"tone 2000 0.2"});
  const Seen back{fake.backend.screens[4]};
  EXPECT_EQ(back.Text(12, 14, 8), "    7.00");
  EXPECT_EQ(fake.m.console.Cells(), before);
}

TEST(ShowItemDetail, SixPricesAreOnePageWithoutAHint) {
  DetailBench bench(NumberedPrices(6));
  // The only key supplied, so the window has to close on it.
  bench.fake.Press(scan::PgDn);
  bench.fake.p.itemTable[2] = Pad(Pad("Six", 55) + "    1.00|1~6", 75);
  ShowItemDetail(bench.fake.p, 2);
  // PgDn closes a window of one page, like any other key.
  ASSERT_EQ(bench.fake.backend.screens.size(), 1u);
  const Seen s{bench.fake.backend.screens[0]};
  EXPECT_EQ(s.Text(24, 7, 68), std::string(19, ' ') + "<< Hit any key to continue. >>" + std::string(19, ' '));
  EXPECT_EQ(s.Text(22, 14, 8), "    6.00");
  EXPECT_TRUE(bench.fake.backend.sounds.empty());
}

TEST(ShowItemDetail, TooWidePricesKeepTheirColumns) {
  DetailBench bench({{1, 10000000}, {1, 250}});
  bench.fake.Key(kEnter);
  // The price takes 9 characters here instead of 8, which moves "|1~2" one column to the right;
  // both prices must still be found.
  bench.fake.p.itemTable[2] = Pad(Pad("Dear", 55) + "100000.00|1~2", 75);
  ShowItemDetail(bench.fake.p, 2);
  const Seen s{bench.fake.backend.screens.at(0)};
  // 100000.00 does not fit the 8 columns from 14 to 21, so a percent sign and the amount without
  // its cents are expected, with nothing spilling past column 21.
  EXPECT_EQ(s.Text(12, 10, 17), "\xB3    %100000     ");
  // The wide price text does not shift the price after it.
  EXPECT_EQ(s.Text(14, 14, 8), "    2.50");
  EXPECT_EQ(s.Text(16, 11, 60), std::string(60, ' '));
}

}  // namespace
}  // namespace qf::test
