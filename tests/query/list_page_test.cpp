// The list page's lines in their columns.
#include "query/list_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/number_text.h"
#include "support/fake_machine.h"

namespace qf {
namespace {

TEST(ShowListLine, NumberDescriptionAndPriceInTheirColumns) {
  struct Case {
    double number;
    std::string priceColumns;  // the entry from its column 56
    std::string numberColumns;  // row columns 1-7
    std::string priceField;     // row columns 69-77
  };
  const Case cases[] = {
      {7, "   12.50|3~1", "   7   ", "    12.50"},
      {800, "   12.50|3~1", "   800 ", "    12.50"},
      {6.5, "   12.50|3~1", "   6   ", "    12.50"},
      // Price columns without a number, or only blanks, read as 0.
      {1, "  abc   |3~1", "   1   ", "     0.00"},
      {1, "", "   1   ", "     0.00"},
      // A price text too wide to be filled still reads whole.
      {1, "100000.00|3~1", "   1   ", "100000.00"},
  };
  for (const Case& c : cases) {
    test::FakeProgram fake;
    std::string entry = "Modem" + std::string(50, ' ') + c.priceColumns;
    entry.resize(kItemEntryWidth, ' ');
    fake.p.itemTable[static_cast<std::size_t>(RoundHalfEven(c.number))] = entry;
    fake.m.console.Locate(9, 40);
    ShowListLine(fake.p, c.number);
    const std::string want = c.numberColumns + "Modem" + std::string(50, ' ') + std::string(6, ' ') + c.priceField + "   ";
    EXPECT_EQ(fake.Row(9), want) << c.number << " / " << c.priceColumns;
    EXPECT_EQ(fake.m.console.Row(), 10) << c.number;
    EXPECT_EQ(fake.m.console.Col(), 1) << c.number;
  }
}

}  // namespace
}  // namespace qf
