// F1, F2, F5 and F10 over the screens of the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

bool IsMainMenu(const Snapshot& s) { return Text(s, 10, 33, 19) == "A. XT  Compatibles "; }
bool IsOrderInfo(const Snapshot& s) { return Text(s, 1, 1, 13) == "ORDER FIXTURE"; }
bool IsHelpWindow(const Snapshot& s) { return Text(s, 5, 22, 36) == "   H  E  L  P    S  C  R  E  E  N   "; }

TEST(OrderInfo, OverTheTitleScreenThenTheTitleWaitsAgain) {
  const auto r = RunScenario(ShellFixture(), "<DUMP><F5><DUMP>q<DUMP>x<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& shown = r.snapshots.at(1);
  EXPECT_TRUE(IsOrderInfo(shown));
  EXPECT_EQ(Text(shown, 25), "  Provider cannot be responsible for any errors or omissions.  Touch enter.     ");
  EXPECT_FALSE(shown.cursorVisible);
  // Any key ends the display; the title is back exactly and still waits for its own key.
  EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(2)));
  EXPECT_EQ(r.snapshots.at(2).cursorRow, r.snapshots.at(0).cursorRow);
  EXPECT_EQ(r.snapshots.at(2).cursorCol, r.snapshots.at(0).cursorCol);
  EXPECT_EQ(Text(r.snapshots.at(3), 5, 26, 30), "CONTEXT SENSITIVE HELP SCREENS");
}

TEST(OrderInfo, OverTheMainMenuRestoresItExactly) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<DUMP><F5><DUMP><ENTER><DUMP>z<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& before = r.snapshots.at(0);
  EXPECT_TRUE(IsOrderInfo(r.snapshots.at(1)));
  EXPECT_EQ(Attr(r.snapshots.at(1), 10, 10), SlotColours(1, 2));
  const Snapshot& after = r.snapshots.at(2);
  EXPECT_TRUE(SameCells(before, after));
  EXPECT_EQ(after.cursorRow, before.cursorRow);
  EXPECT_EQ(after.cursorCol, before.cursorCol);
  EXPECT_TRUE(after.sounds.empty());
  // The menu's key loop goes on taking keys.
  EXPECT_EQ(r.snapshots.at(3).sounds, std::vector<std::string>{"tone 2000 0.3"});
}

TEST(OrderInfo, PressedDuringTheDisplayShowsItOnceMore) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<DUMP><F5><DUMP><F5><F5><ENTER><DUMP><ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(IsOrderInfo(r.snapshots.at(1)));
  EXPECT_TRUE(IsOrderInfo(r.snapshots.at(2)));
  EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(3)));
}

TEST(OrderInfo, StaysArmedAfterF2LeftIt) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F5><F2><WAIT 4><DUMP><F5><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(IsMainMenu(r.snapshots.at(0)));
  EXPECT_TRUE(IsOrderInfo(r.snapshots.at(1)));
}

TEST(HelpKey, OnTheMainMenuShowsItsHelpThenANewPass) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F1><DUMP><ESC><DUMP><WAIT 4><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(IsHelpWindow(r.snapshots.at(0)));
  EXPECT_EQ(Text(r.snapshots.at(0), 6, 6, 11), "menu help 1");
  // The menu is drawn afresh, its pause included: no hint line until the pause is over.
  EXPECT_TRUE(IsMainMenu(r.snapshots.at(1)));
  EXPECT_EQ(Text(r.snapshots.at(1), 22, 24, 38), std::string(38, ' '));
  EXPECT_EQ(Text(r.snapshots.at(2), 22, 24, 38), "   WHEN IN DOUBT, TOUCH F1 FOR HELP   ");
}

TEST(HelpKey, InsideTheHelpWindowOnlyRingsTheBell) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F1><DUMP><F1><DUMP><DOWN><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.snapshots.at(1).sounds, std::vector<std::string>{"bell"});
  EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(1)));
  // The window goes on taking its keys.
  EXPECT_EQ(Text(r.snapshots.at(2), 6, 6, 11), "menu help 2");
}

TEST(HelpKey, InsideTheOrderInformationOnTheMainMenu) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F5><F1><DUMP><ESC><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& help = r.snapshots.at(0);
  EXPECT_TRUE(IsHelpWindow(help));
  EXPECT_EQ(Text(help, 1, 1, 13), "ORDER FIXTURE");  // outside the window
  // On the main menu the help ends with a new pass, abandoning the order information.
  EXPECT_TRUE(IsMainMenu(r.snapshots.at(1)));
}

TEST(HelpKey, AtThePrinterPromptReturnsToIt) {
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F4><DUMP><F1><DUMP><ESC><DUMP><ESC><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& prompt = r.snapshots.at(0);
  EXPECT_EQ(Text(r.snapshots.at(1), 6, 6, 12), "print help 1");
  // The window is gone without a trace and the prompt goes on waiting.
  const Snapshot& back = r.snapshots.at(2);
  EXPECT_TRUE(SameCells(prompt, back));
  EXPECT_EQ(back.cursorRow, prompt.cursorRow);
  EXPECT_EQ(back.cursorCol, prompt.cursorCol);
  EXPECT_EQ(r.snapshots.at(3).sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_TRUE(IsMainMenu(r.snapshots.at(3)));
}

TEST(MenuKey, AbandonsEveryScreenForANewPass) {
  for (const char* keys : {"<F2>", "<F1><F2>", "<F5><F2>", "<F5><F1><F2>", "<F1><DOWN><F5><F2>"}) {
    const auto r = RunScenario(ShellFixture(), kToMenuKeys + keys + "<DUMP>");
    ASSERT_EQ(r.status, 0) << keys << r.error;
    const Snapshot& s = r.snapshots.at(0);
    EXPECT_TRUE(IsMainMenu(s)) << keys;
    EXPECT_EQ(Text(s, 22, 24, 38), std::string(38, ' ')) << keys;  // in the new pass's pause
    EXPECT_EQ(Text(s, 5, 1, 5), "\xB3    ") << keys;  // no help window left over
  }
}

// A category of three items, with a help file for each screen of the price list.
FixtureFiles ListScreensFixture() {
  FixtureFiles files = CategoryFixture(NumberedItems(3), NumberedPrices(3));
  for (const char* name : {"ZQPage1", "ZQPage2", "ZQComp1"}) files[name] = Lines({std::string("help of ") + name});
  return files;
}

struct ListScreen {
  const char* name;
  std::string keys;  // from the start to the screen, waiting for a key
  const char* helpFile;
};

const ListScreen kListScreens[] = {
    {"price list", kToFirstPage, "ZQPage1"},
    {"item detail", kToFirstPage + "2<ENTER>", "ZQPage2"},
    {"search window", kToSearchWindow, "ZQComp1"},
};

TEST(HelpKey, OnTheScreensOfThePriceListShowsTheirHelpThenPutsThemBack) {
  for (const ListScreen& screen : kListScreens) {
    const auto r = RunScenario(ListScreensFixture(), screen.keys + "<DUMP><F1><DUMP><ESC><DUMP>");
    ASSERT_EQ(r.status, 0) << screen.name << r.error;
    const Snapshot& before = r.snapshots.at(0);
    EXPECT_TRUE(IsHelpWindow(r.snapshots.at(1))) << screen.name;
    EXPECT_EQ(Text(r.snapshots.at(1), 6, 6, 15), "help of " + std::string(screen.helpFile)) << screen.name;
    const Snapshot& after = r.snapshots.at(2);
    EXPECT_TRUE(SameCells(before, after)) << screen.name;
    EXPECT_EQ(after.cursorRow, before.cursorRow) << screen.name;
    EXPECT_EQ(after.cursorCol, before.cursorCol) << screen.name;
    EXPECT_EQ(after.cursorVisible, before.cursorVisible) << screen.name;
    EXPECT_TRUE(after.sounds.empty()) << screen.name;
  }
}

TEST(MenuKey, FromTheScreensOfThePriceListStartsANewPass) {
  for (const ListScreen& screen : kListScreens) {
    const auto r = RunScenario(ListScreensFixture(), screen.keys + "<F2><DUMP><WAIT 4><DUMP>");
    ASSERT_EQ(r.status, 0) << screen.name << r.error;
    const Snapshot& pause = r.snapshots.at(0);
    EXPECT_TRUE(IsMainMenu(pause)) << screen.name;
    EXPECT_EQ(Text(pause, 22, 24, 38), std::string(38, ' ')) << screen.name;
    // Cleared and framed afresh: nothing of the list is left between the frame and the menu.
    EXPECT_EQ(Text(pause, 2), std::string(80, ' ')) << screen.name;
    EXPECT_EQ(Text(pause, 4), "\xB3" + std::string(78, ' ') + "\xB3") << screen.name;
    EXPECT_EQ(Text(pause, 25), std::string(80, ' ')) << screen.name;
    EXPECT_EQ(Text(r.snapshots.at(1), 22, 24, 38), "   WHEN IN DOUBT, TOUCH F1 FOR HELP   ") << screen.name;
  }
}

TEST(ExitKey, ClearsTheScreenAndEndsTheRun) {
  for (const char* keys : {"<F10>", "<F1><F10>", "<F5><F10>", "<F5><F1><PGDN><F10>", "~<F10>"}) {
    const auto r = RunScenario(ShellFixture(), kToMenuKeys + keys + "<DUMP>");
    EXPECT_EQ(r.status, 0) << keys << r.error;
    // The run ends at F10: the dump after it is never taken.
    ASSERT_EQ(r.snapshots.size(), 1u) << keys;
    const Snapshot& s = r.Final();
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(CellAt(s, row, col), (Cell{' ', 0x07})) << keys << " " << row << "," << col;
      }
    }
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(s.cursorCol, 1);
  }
}

TEST(MenuKey, SwitchesPrintedOutputOff) {
  struct Case {
    const char* keys;  // after printed output was switched on with F4 and Enter
    const char* prompt;
  };
  // F4 then tells which way it would switch: F2's closing step has switched printing off, while
  // F1's new pass on the main menu leaves it as it was.
  const Case cases[] = {
      {"<F2><WAIT 4>", "Output will be directed to your printer."},
      {"<F5><F2><WAIT 4>", "Output will be directed to your printer."},
      {"<F1><F2><WAIT 4>", "Output will be directed to your printer."},
      {"<F1><ESC><WAIT 4>", "Printer output will now be discontinued."},
  };
  for (const Case& c : cases) {
    const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<F4><ENTER>" + c.keys + "<F4><DUMP>");
    ASSERT_EQ(r.status, 0) << c.keys << r.error;
    EXPECT_NE(Text(r.snapshots.at(0), 25).find(c.prompt), std::string::npos) << c.keys;
    EXPECT_EQ(r.printed, "\x0F") << c.keys;
  }
}

}  // namespace
}  // namespace qf::test
