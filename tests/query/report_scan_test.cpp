// The scan with printed output on: every match printed in pages of 52 lines, the table keeping
// what it can hold, nothing shown on the screen.
#include <gtest/gtest.h>

#include <string>

#include "query/matching_items.h"
#include "support/fake_machine.h"
#include "support/list_fixture.h"

namespace qf::test {
namespace {

struct ReportBench {
  explicit ReportBench(int items) : fake(folder.Path("paper")) {
    fake.m.files.OpenInput(kListChannel, folder.Write("XT.SVV", NumberedItems(items)));
    fake.m.files.OpenRandom(kPriceChannel, folder.Write("XT.RND", PriceFile(NumberedPrices(items))), kPriceRecordLength);
    fake.m.files.OpenRandom(kVendorChannel, folder.Write("VENDORS.RE2", VendorFile(NumberedVendors(1))), kVendorRecordLength);
    fake.p.printerOn = true;
    fake.m.printer.SetWidth(134);
    fake.m.printer.Open();
  }
  std::string Paper() {
    fake.m.printer.Close();
    return folder.Read("paper");
  }
  TempFolder folder;
  FakeProgram fake;
};

TEST(LoadMatchingItems, PrintsEveryMatchInPagesOfFiftyTwoLines) {
  ReportBench bench(900);
  int itemCount = 0;
  LoadMatchingItems(bench.fake.p, itemCount);
  EXPECT_EQ(itemCount, 900);
  const std::string paper = bench.Paper();
  EXPECT_EQ(paper.find("Reporting on all."), 0u);
  EXPECT_NE(paper.find("Item 900."), std::string::npos);
  // 900 one-line items: 17 full pages and one of 16, with a page end between pages.
  std::size_t pageEnds = 0;
  for (std::size_t at = paper.find('\f'); at != std::string::npos && at < paper.find("Item 900."); at = paper.find('\f', at + 1)) {
    ++pageEnds;
  }
  EXPECT_EQ(pageEnds, 17u);
  const std::size_t page2 = paper.find('\f');
  EXPECT_NE(paper.find("Item 52.", 0), std::string::npos);
  EXPECT_LT(paper.find("Item 52."), page2);
  EXPECT_GT(paper.find("Item 53."), page2);
  EXPECT_EQ(bench.fake.p.itemTable[800].substr(0, 8), "Item 800");
  EXPECT_EQ(bench.fake.Row(4), std::string(80, ' '));  // nothing listed on the screen
}

TEST(LoadMatchingItems, SamplePassListsEvenWithThePrinterOn) {
  ReportBench bench(30);
  bench.fake.p.samplePass = true;
  bench.fake.m.console.Locate(2, 1);
  int itemCount = 0;
  LoadMatchingItems(bench.fake.p, itemCount);
  EXPECT_EQ(itemCount, 20);
  EXPECT_EQ(bench.fake.Row(23).substr(2, 12), " 20  Item 20");
  EXPECT_EQ(bench.Paper(), "");
}

}  // namespace
}  // namespace qf::test
