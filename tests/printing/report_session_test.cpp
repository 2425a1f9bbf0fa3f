// The printer in the run of the program: the switch at the main menu, a printer that is not ready,
// F2 in the middle of a report, the list ending after it, and reports longer than the item table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "price_list/list_fixture.h"

namespace qf::test {
namespace {

const VendorRecord kAcme{"Acme Computers", "(212) 555-0101", "(212) 555-0102"};

const std::string kOnPrompt = "Output will be directed to your printer. F1=Help  ESC=cancel  Enter to proceed.";
const std::string kNotReady = "Printer works better when turned on and on line.  Correct and touch enter";

bool RowHas(const Snapshot& s, int row, const std::string& text) { return Text(s, row).find(text) != std::string::npos; }

bool MainMenuShown(const Snapshot& s) { return RowHas(s, 8, " Quillfen ") && RowHas(s, 10, "A. XT  Compatibles"); }

// The report of "Item 1" to "Item count", each with its own price of n dollars from Acme.
std::string NumberedReport(int count) {
  std::string report = "\x0FReporting on all.\r\n";
  for (int n = 1; n <= count; ++n) {
    std::string line = "Item " + std::to_string(n);
    line.resize(53, '.');
    line.resize(56, ' ');
    const std::string price = std::to_string(n) + ".00";
    line += std::string(8 - price.size(), ' ') + price + "  " + kAcme.name;
    line.resize(93, ' ');
    line += kAcme.phone1;
    line.resize(111, ' ');
    line += kAcme.phone2;
    line.resize(128, ' ');
    report += line + "\r\n";
    if (n % 52 == 0 && n < count) report += '\x0C';
  }
  return report;
}

FixtureFiles Numbered(int count) {
  auto files = CategoryFixture(NumberedItems(count), NumberedPrices(count), {kAcme});
  files["ZQPrint"] = Lines({"PRINTING HELP FIXTURE", "second line"});
  return files;
}

TEST(PrinterSession, F1AtThePromptShowsThePrintingHelpAndThePromptWaitsOn) {
  const auto r = RunScenario(Numbered(1), std::string(kToMainMenu) + "<F4><F1><DUMP><ESC><DUMP><ESC><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  bool helpShown = false;
  for (int row = 1; row <= kScreenRows; ++row) helpShown = helpShown || RowHas(r.snapshots.at(0), row, "PRINTING HELP FIXTURE");
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kOnPrompt));
  EXPECT_FALSE(RowHas(r.snapshots.at(2), 25, kOnPrompt));
  EXPECT_EQ(r.snapshots.at(2).sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_EQ(r.printed, "");
}

TEST(PrinterSession, SwitchedOnAndOffAtTheMenuTheDeviceGetsTheCondensedByteOnly) {
  const auto r = RunScenario(Numbered(1), std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP><F4><DUMP> <DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.snapshots.at(1).sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_EQ(Text(r.snapshots.at(2), 25, 8, 67), "Printer output will now be discontinued. Press any key to continue.");
  EXPECT_EQ(Text(r.snapshots.at(3), 25), std::string(80, ' '));
  EXPECT_EQ(r.printed, "\x0F");
}

TEST(PrinterSession, APrinterThatIsNotReadyAsksAgainAfterEachKeyAndF2Leaves) {
  ScenarioOptions options;
  options.printer = "/dev/full";
  const auto r = RunScenario(
      Numbered(3), std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP><ENTER><DUMP><F2><DUMP><F4><DUMP>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> firstTry{"tone 2000 0.3", "bell", "bell"};
  EXPECT_EQ(r.snapshots.at(1).sounds, firstTry);
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kNotReady));
  EXPECT_EQ(r.snapshots.at(2).sounds, (std::vector<std::string>{"bell", "bell"}));
  EXPECT_TRUE(RowHas(r.snapshots.at(2), 25, kNotReady));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(3)));
  // Printed output is off again: F4 offers to switch it on.
  EXPECT_TRUE(RowHas(r.snapshots.at(4), 25, kOnPrompt));
}

TEST(PrinterSession, AfterTheReportTheListEndsAndPrintedOutputIsOff) {
  const auto r = RunScenario(Numbered(3), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><DUMP><F4><DUMP><ESC>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kOnPrompt));
  // The next search shows its page on the screen and prints nothing.
  EXPECT_TRUE(RowHas(r.snapshots.at(2), 4, "Item 1"));
  EXPECT_EQ(r.printed, NumberedReport(3));
}

TEST(PrinterSession, F2InTheMiddleOfAReportStopsItAtOnce) {
  const auto r = RunScenario(Numbered(30), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><AFTER 12><F2><DUMP>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string whole = NumberedReport(30);
  // Whole lines, the start of the report, and far from all of it.
  ASSERT_GT(r.printed.size(), std::string("\x0FReporting on all.\r\n").size());
  EXPECT_LT(r.printed.size(), whole.size() / 2);
  EXPECT_EQ(whole.substr(0, r.printed.size()), r.printed);
  EXPECT_TRUE(r.printed.ends_with("\r\n"));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 4, "Item 1"));  // on the screen: printed output went off
}

TEST(PrinterSession, AReportOfMoreItemsThanTheTableHoldsPrintsThemAll) {
  const auto r = RunScenario(Numbered(805), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.printed, NumberedReport(805));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
}

}  // namespace
}  // namespace qf::test
