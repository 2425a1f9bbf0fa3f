// Unpacking list lines into entries and entries into all their prices and vendors, with the
// error line on the screen's row 2 or on paper.
#include "data/unpack.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/fake_machine.h"
#include "support/list_fixture.h"

namespace qf::test {
namespace {

const std::string kError = "*************Error unpacking ";

// Channels 3 and 7 open on the given records; printed output, when asked for, in a file.
struct UnpackBench {
  explicit UnpackBench(const std::vector<PriceRecord>& prices, const std::vector<VendorRecord>& vendors = NumberedVendors(3))
      : fake(folder.Path("paper")) {
    fake.m.files.OpenRandom(kPriceChannel, folder.Write("XT.RND", PriceFile(prices)), kPriceRecordLength);
    fake.m.files.OpenRandom(kVendorChannel, folder.Write("VENDORS.RE2", VendorFile(vendors)), kVendorRecordLength);
  }
  void PrintOn() {
    fake.p.printerOn = true;
    fake.m.printer.SetWidth(1000);
    fake.m.printer.Open();
  }
  std::string Paper() {
    fake.m.printer.Close();
    return folder.Read("paper");
  }
  int ErrorLinesOnPaper() {
    const std::string paper = Paper();
    int n = 0;
    for (std::size_t at = paper.find(kError); at != std::string::npos; at = paper.find(kError, at + 1)) ++n;
    return n;
  }
  TempFolder folder;
  FakeProgram fake;
};

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(UnpackListEntry, LinesBecomeEntries) {
  struct Case {
    std::string line;
    std::string want;
    bool error;
  };
  const std::string longDescription(70, 'L');
  const Case cases[] = {
      {"Printer 9-pin|7~3", Pad("Printer 9-pin", 55) + "    2.50|7~3", false},
      {"Modem|2~1", Pad("Modem", 55) + "   12.00|2~1", false},
      {"|1~1", Pad("", 55) + "    1.00|1~1", false},
      {"Far|900~1", Pad("Far", 55) + "    0.00|900~1", false},                        // past the end: zeros
      {"Huge|99999999999999999999999~1", Pad("Huge", 55) + "    0.00|99999999999999999999999~1", false},
      // No number after the bar: the price comes from what the buffer held (record 2, 12.00).
      {"Modem|x~1", Pad("Modem", 55) + "   12.00|x~1", true},
      {"Minus|-4~1", Pad("Minus", 55) + "   12.00|-4~1", true},
      // Too long: reported, then cut so that price and reference stay in their columns.
      {longDescription + "|7~1", std::string(55, 'L') + "    2.50|7~1", true},
      {std::string("N\0L|7~1", 7), Pad(std::string("N\0L", 3), 55) + "    2.50|7~1", false},
  };
  std::vector<PriceRecord> prices(7, PriceRecord{1, 100});
  prices[1] = {2, 1200};
  prices[6] = {3, 250};
  for (const Case& c : cases) {
    UnpackBench bench(prices);
    Program& p = bench.fake.p;
    p.priceBuffer = {2, 1200};
    std::string text = c.line;
    UnpackListEntry(p, text);
    EXPECT_EQ(text, c.want) << c.line;
    const std::string row2 = bench.fake.Row(2);
    EXPECT_EQ(row2.starts_with(kError), c.error) << c.line << ": " << row2;
  }
}

TEST(UnpackListEntry, ErrorLineStaysOnRowTwoWithoutMovingTheCursor) {
  UnpackBench bench({{1, 100}});
  Console& con = bench.fake.m.console;
  con.Locate(23, 4);
  std::string text = std::string(10000, 'x') + "|0~1";
  UnpackListEntry(bench.fake.p, text);
  EXPECT_EQ(bench.fake.Row(2), (kError + std::string(80, 'x')).substr(0, 77) + "   ");
  EXPECT_EQ(con.Row(), 23);
  EXPECT_EQ(con.Col(), 4);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(bench.fake.Row(row), std::string(80, ' ')) << row;
}

TEST(UnpackListEntry, ErrorLineGoesOnPaperWhenPrinting) {
  UnpackBench bench({{1, 100}});
  bench.PrintOn();
  std::string text = "Modem|x~1";
  bench.fake.p.priceBuffer = {17, 0};
  UnpackListEntry(bench.fake.p, text);
  EXPECT_EQ(bench.Paper(), "*************Error unpacking Modem|x~1 vdrnum= 17\r\n");
  EXPECT_EQ(bench.fake.Row(2), std::string(80, ' '));
}

TEST(UnpackListEntry, ErrorLineGoesToThePrinterWhole) {
  UnpackBench bench({{1, 100}});
  bench.PrintOn();
  std::string text = std::string(200, 'x') + "|1~1";
  const std::string line = kError + text + " vdrnum= 1";  // the vendor of record 1, read before the error
  UnpackListEntry(bench.fake.p, text);
  // Whole: the printer's own width (set wide here) goes on past it.
  EXPECT_EQ(bench.Paper(), line + "\r\n");
}

TEST(UnpackItemDetail, EntriesBecomeAllTheirPricesAndVendors) {
  UnpackBench bench({{1, 100}, {2, 250}, {3, 5}, {-3, 999}});
  Program& p = bench.fake.p;
  const auto vendor = [](int n) {
    return Pad("Vendor " + std::to_string(n), 25) + Pad("555-000" + std::to_string(n), 17) +
           Pad("555-100" + std::to_string(n), 17);
  };
  std::string text = Pad("Printer 9-pin", 55) + "    1.00|1~3";
  UnpackItemDetail(p, text);
  EXPECT_EQ(text.size(), 257u);
  EXPECT_EQ(text, Pad("Printer 9-pin", 55) + "    1.00    2.50    0.05~" + vendor(1) + vendor(2) + vendor(3));

  text = Pad("None", 55) + "    1.00|1~0";
  UnpackItemDetail(p, text);
  EXPECT_EQ(text, Pad("None", 55) + "~");

  // A negative vendor number: reported, and the previous vendor's fields are repeated.
  text = Pad("Bad vendor", 55) + "    1.00|3~2";
  UnpackItemDetail(p, text);
  EXPECT_EQ(text, Pad("Bad vendor", 55) + "    0.05    9.99~" + vendor(3) + vendor(3));
  EXPECT_EQ(bench.fake.Row(2).substr(0, 52), kError + Pad("Bad vendor", 23));
  bench.PrintOn();
  text = Pad("Bad vendor", 55) + "    1.00|4~1";
  UnpackItemDetail(p, text);
  EXPECT_TRUE(bench.Paper().ends_with("|4~1 vdrnum=-3\r\n"));
}

TEST(UnpackItemDetail, CountsBeyondThePriceFileStopOneRecordPastItsEnd) {
  struct Case {
    const char* reference;
    std::size_t prices;
    int errorLines;
  };
  const Case cases[] = {
      {"|1~3", 3, 0},
      {"|1~4", 4, 1},  // record 4 is past the end: zeros, vendor 0
      {"|1~2147483647", 4, 1},
      {"|2~99999999999999999999999", 3, 1},
      {"|500~5", 1, 1},
      {"|99999999999999999999~3", 1, 1},
      // Below 1 only the first record is tried: its price read fails, and so does its vendor
      // read while the buffer holds vendor 0.
      {"|0~3", 3, 2},
      {"|-2147483647~2147483647", 1, 2},
      {"|-2147483647~2147483650", 3, 2},
      {"|-99999999999999999999~99999999999999999999", 1, 2},
      {"|1~-5", 0, 0},
      {"~2 in the description|1~1", 1, 0},
  };
  for (const Case& c : cases) {
    UnpackBench bench({{1, 100}, {2, 200}, {3, 300}});
    bench.PrintOn();
    const std::string reference = c.reference;
    const std::size_t bar = reference.find('|');
    std::string text = Pad(reference.substr(0, bar), 55) + "    1.00" + reference.substr(bar);
    UnpackItemDetail(bench.fake.p, text);
    const std::size_t tilde = text.find('~', 55);
    ASSERT_NE(tilde, std::string::npos) << c.reference;
    EXPECT_EQ((tilde - 55) / 8, c.prices) << c.reference;
    EXPECT_EQ(text.size() - tilde - 1, c.prices * 59) << c.reference;
    EXPECT_EQ(bench.ErrorLinesOnPaper(), c.errorLines) << c.reference;
  }
}

TEST(UnpackItemDetail, RecordPastTheEndReportsVendorZero) {
  UnpackBench bench({{1, 100}});
  bench.PrintOn();
  std::string text = Pad("Item", 55) + "    1.00|1~2";
  const std::string given = text;
  UnpackItemDetail(bench.fake.p, text);
  EXPECT_EQ(bench.Paper(), kError + given + " vdrnum= 0\r\n");
}

}  // namespace
}  // namespace qf::test
