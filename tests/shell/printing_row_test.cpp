// The main menu's bottom row says where reports go while printing is on and what the last report
// came to until the next key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/report_fixture.h"
#include "support/scenario.h"

namespace qf::test {
namespace {

// 60 items of one price each: two paper pages, 60 rows.
FixtureFiles SixtyItems() { return CategoryFixture(NumberedItems(60), NumberedPrices(60), {kAcme}); }

std::string StatusRow(const Snapshot& s) {
  std::string row = TextUtf8(s, kScreenRows);
  const auto first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

TEST(PrintingRow, SaysWhereReportsGoAndWhatTheLastOneCameTo) {
  struct Case {
    const char* destination;
    const char* keysAfterSwitchingOn;  // the report, finished or stopped by F2
    const char* printing;
    const char* printed;
  };
  const Case cases[] = {
      {"LPT1.PRN", "a<ENTER>", "Printing to LPT1.PRN", "Printed 2 pages to LPT1.PRN"},
      {"text:report.txt", "a<ENTER>", "Printing to text:report.txt", "Printed 2 pages to text:report.txt"},
      {"csv:prices.csv", "a<ENTER>", "Printing to csv:prices.csv", "Printed 60 rows to csv:prices.csv"},
      {"pdf:report.pdf", "a<ENTER>", "Printing to pdf:report.pdf", "Printed 2 pages to pdf:report.pdf"},
      {"LPT1.PRN", "a<ENTER><AFTER 112><F2>", "Printing to LPT1.PRN", "Report stopped after 2 pages: LPT1.PRN"},
      {"csv:prices.csv", "a<ENTER><AFTER 30><F2>", "Printing to csv:prices.csv", "Report stopped after 13 rows: csv:prices.csv"},
      {"pdf:report.pdf", "a<ENTER><AFTER 70><F2>", "Printing to pdf:report.pdf", "Report stopped: nothing added to report.pdf"},
  };
  for (const Case& c : cases) {
    ScenarioOptions options;
    options.printer = c.destination;
    const auto r = RunScenario(SixtyItems(), std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP>" + c.keysAfterSwitchingOn +
                                                 "<DUMP>x<DUMP>",
                               options);
    ASSERT_EQ(r.status, 0) << c.destination << ": " << r.error;
    ASSERT_EQ(r.snapshots.size(), 5u) << c.destination;
    EXPECT_EQ(StatusRow(r.snapshots[0]), "") << c.destination;
    EXPECT_EQ(StatusRow(r.snapshots[1]), c.printing) << c.destination;
    EXPECT_EQ(StatusRow(r.snapshots[2]), c.printed) << c.destination;
    EXPECT_EQ(StatusRow(r.snapshots[3]), "") << c.destination << ": until the next key";
    // The count is what reached the file: its page ends and one, or its rows but the header.
    if (!std::string(c.destination).starts_with("pdf")) {
      const char unitEnd = std::string(c.destination).starts_with("csv") ? '\n' : '\f';
      const auto count = std::count(r.printed.begin(), r.printed.end(), unitEnd);
      EXPECT_NE(std::string(c.printed).find(" " + std::to_string(unitEnd == '\n' ? count - 1 : count + 1) + " "),
                std::string::npos)
          << c.destination;
    }
    // In the menu's colours, as the menu's panel.
    EXPECT_EQ(Attr(r.snapshots[2], kScreenRows, 40), Attr(r.snapshots[2], 11, 40)) << c.destination;
  }
}

TEST(PrintingRow, TheDiagnosticsLineKeepsTheRowWhileItIsOn) {
  const auto r = RunScenario(SixtyItems(), std::string(kToMainMenu) + "~<F4><ENTER><DUMP>~<DUMP><F4> <DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_NE(StatusRow(r.snapshots.at(0)).find("Far="), std::string::npos) << StatusRow(r.snapshots.at(0));
  EXPECT_EQ(StatusRow(r.snapshots.at(1)), "Printing to LPT1.PRN");
  EXPECT_EQ(StatusRow(r.snapshots.at(2)), "") << "printing switched off";
}

}  // namespace
}  // namespace qf::test
