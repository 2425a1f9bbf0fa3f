// The price column of a report: a price text read as a number and written as "#####.##". Texts
// that already stand in that form are not read again; every text must come out as reading it
// would make it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/unpack.h"
#include "platform/text/number_text.h"
#include "query/report.h"

namespace qf {
namespace {

std::string Column(std::string_view text) {
  std::string line;
  AppendPriceField(line, text);
  return line;
}

TEST(ReportPriceField, IsThePriceTextReadAndWrittenInTheColumnsForm) {
  std::vector<std::string> texts = {"    2.50", "   -1.99", "    0.00", "   -0.00", "   -0.05", "12345.67", "-9999.99",
                                    "  012.50", "   00.50", "    2.5 ", "     .50", "   -.50 ", "  1-2.00", "  12.345",
                                    "        ", "", "100000.00", "21474836.47", " 1e3.00 ", "  +2.50 ", "   2,50 "};
  std::mt19937 random(17);
  for (int n = 0; n < 100000; ++n) texts.push_back(PriceText({1, static_cast<std::int32_t>(random())}));
  for (int n = 0; n < 100000; ++n) texts.push_back(PriceText({1, static_cast<std::int32_t>(random() % 20000000) - 10000000}));
  for (const std::string& text : texts) ASSERT_EQ(Column(text), FormatNumberField("#####.##", Val(text))) << '"' << text << '"';
}

}  // namespace
}  // namespace qf
