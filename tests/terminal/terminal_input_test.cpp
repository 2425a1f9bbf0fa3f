// The terminal's input beyond single keys: a paste, Ctrl-L, the mouse; and the window's size.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>

#include "pty_terminal.h"
#include "terminal_checks.h"

namespace qf::testing {
namespace {

// The 62 characters and the CR go out in one Send, after row 10 shows PASTE, and have to come back
// whole on row 11. The | marks where the probe's text ends, so a lost tail or an extra character
// fails the prefix check.
TEST(TerminalInput, APasteLongerThanTheTypeAheadLosesNothing) {
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  terminal.Send("P");
  ASSERT_TRUE(terminal.ReadUntilRowHas(10, "PASTE"));
  // Arrives while the probe reads nothing, so that it is read in one go.
  const std::string pasted = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  terminal.Send(pasted + "\r");
  ASSERT_TRUE(terminal.ReadUntilRowHas(11, "|")) << terminal.Row(11);
  EXPECT_PRED2(StartsWith, terminal.Row(11), pasted + "|");
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST(TerminalInput, CtrlLDrawsTheWholeScreenAgain) {
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += terminal.Row(row) + "\n";
  // Wipes the screen without the probe's knowledge, the Z in the last cell included, so that the
  // wait below can't be met by the old screen and ends when the probe has drawn down to row 25,
  // column 80 again.
  terminal.Scribble("\x1b[H\x1b[2JSOMEONE ELSE WAS HERE");
  terminal.Send("\x0c");
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(25, 80).text == "Z"; }));
  terminal.Settle(50);
  std::string after;
  for (int row = 1; row <= 25; ++row) after += terminal.Row(row) + "\n";
  EXPECT_EQ(after, rows);
  // PC colours keep blue in bit 0 and red in bit 2, terminal colours the other way round: 11 is
  // 8+2+1, which becomes 8+2+4 = 14.
  EXPECT_EQ(terminal.Cell(1, 12).fore, 14);  // PC colour 11
  // It is no key of the program's.
  EXPECT_PRED2(StartsWith, terminal.Row(10), "KEY none");
}

TEST(TerminalInput, AClickOnAFunctionKeysLabelActsAsThatKey) {
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  EXPECT_TRUE(terminal.MouseReported());
  terminal.Send("K");  // " F1=HELP   F2=MENU   F5=ORDER INFO.   F10=EXIT TO DOS"
  ASSERT_TRUE(terminal.ReadUntilRowHas(1, "F10=EXIT"));
  struct Click {
    int col;
    const char* shown;
  };
  // Counted from column 1, the labels take columns 2-8, 12-18, 22-35 and 39-53. The clicks fall on
  // the first letter of F1 and inside F2 and F5.
  for (const Click& click : {Click{2, "KEY F1"}, Click{17, "KEY F2"}, Click{34, "KEY F5"}}) {
    // The z, code 122, replaces the key shown on row 10, so that an answer left from the pass
    // before is not taken for the answer to this click.
    terminal.Send("z");
    ASSERT_TRUE(terminal.ReadUntilRowHas(10, "KEY C122"));
    terminal.Mouse(0, 1, click.col);
    EXPECT_TRUE(terminal.ReadUntilRowHas(10, click.shown)) << click.col << ": " << terminal.Row(10);
  }
  // Between labels, on another row, and the wheel while nothing scrolls with it: nothing.
  terminal.Send("z");
  ASSERT_TRUE(terminal.ReadUntilRowHas(10, "KEY C122"));
  terminal.Mouse(0, 1, 10);
  terminal.Mouse(0, 2, 2);
  terminal.Mouse(64, 5, 5);
  // That nothing happens can be seen only by waiting a while and finding the z still on row 10.
  terminal.Settle(100);
  EXPECT_PRED2(StartsWith, terminal.Row(10), "KEY C122");
  // With a window open that scrolls, the wheel is Up and Down.
  terminal.Send("w");
  ASSERT_TRUE(terminal.ReadUntilRowHas(10, "KEY C119"));
  terminal.Mouse(64, 5, 5);
  EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY Up"));
  terminal.Mouse(65, 5, 5);
  EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY Down"));
  terminal.Mouse(0, 1, 41);  // F10
  EXPECT_EQ(terminal.WaitExit(), 0);
  ExpectRestored(terminal);
}

TEST(TerminalInput, ClicksCountFromTheCentredScreen) {
  PtyOptions options = Probe();
  options.rows = 31;
  options.cols = 100;
  PtyTerminal terminal(options);
  // Rows 4 to 28, columns 11 to 90.
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(28, 90).text == "Z"; }));
  terminal.Send("K");
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(4, 12).text == "F"; }));
  // The screen's row 1 lies at 1 + (31 - 25) / 2 = 4 and its column 1 at 1 + (100 - 80) / 2 = 11.
  // So the screen's row 1, column 17 is clicked at row 4, column 27, and its row 10 is read from
  // row 13.
  terminal.Mouse(0, 4, 10 + 17);
  EXPECT_TRUE(terminal.ReadUntilRowHas(13, "KEY F2")) << terminal.Row(13);
  terminal.Mouse(0, 1, 2);  // where F1 would be without the centring
  terminal.Mouse(0, 4, 10 + 41);
  EXPECT_EQ(terminal.WaitExit(), 0);
}

TEST(TerminalInput, NoMouseWhereTheTerminalLacksItOrItIsNotWanted) {
  PtyOptions noMouse = Probe();
  noMouse.argv.push_back("--no-mouse");
  for (const PtyOptions& options : {noMouse, Probe("vt220")}) {
    PtyTerminal terminal(options);
    ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(25, 80).text == "Z"; }));
    terminal.Settle(50);
    EXPECT_FALSE(terminal.MouseReported());
    EXPECT_EQ(terminal.Output().find("\x1b[?1000h"), std::string::npos);
    terminal.Send("K");
    ASSERT_TRUE(terminal.ReadUntilRowHas(1, "F10=EXIT"));
    // A click where F10's label stands must not end the probe here: the z sent next still has to
    // be answered. The F10 key's own sequence ends it afterwards.
    terminal.Mouse(0, 1, 41);
    terminal.Send("z");
    EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY C122"));
    terminal.Send("\x1b[21~");
    EXPECT_EQ(terminal.WaitExit(), 0);
  }
}

TEST(TerminalSize, EightyByTwentyFourShowsTheScreenAndAsksTheWindowForNothing) {
  for (const char* term : {"xterm-256color", "screen-256color"}) {
    PtyOptions options = Probe(term);
    options.rows = 24;
    PtyTerminal terminal(options);
    // The known screen's row 24 is the bottom row of its blank ones: left out, row 25 below 23.
    ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(24, 80).text == "Z"; })) << term << ": " << terminal.Row(1);
    terminal.Settle(50);
    EXPECT_PRED2(StartsWith, terminal.Row(1), "0123456789ABCDEF");
    EXPECT_PRED2(StartsWith, terminal.Row(10), "KEY none");
    EXPECT_EQ(terminal.CursorAt(), std::make_pair(10, 20)) << term;
    terminal.Send("z");
    EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY C122")) << term;
    terminal.Send("\x1b[21~");
    EXPECT_EQ(terminal.WaitExit(), 0) << term;
    EXPECT_EQ(terminal.Output().find("\x1b[8;25;80t"), std::string::npos) << term;
    ExpectRestored(terminal, term);
  }
}

// With no blank row the key line is left out: the window's top row shows row 2, and a click there
// is no click on a label.
TEST(TerminalSize, EightyByTwentyFourWithoutABlankRowLeavesOutTheKeyLine) {
  PtyOptions options = Probe();
  options.rows = 24;
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(24, 80).text == "Z"; }));
  terminal.Send("KD");
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Row(1).starts_with("....") && terminal.Row(9).starts_with("KEY C68"); }))
      << terminal.Row(1) << "|" << terminal.Row(9);
  terminal.Settle(100);
  EXPECT_EQ(terminal.Cell(24, 80).text, "Z");
  EXPECT_EQ(terminal.CursorAt(), std::make_pair(9, 20));
  terminal.Mouse(0, 1, 41);  // where F10's label is on the key line
  terminal.Send("z");
  EXPECT_TRUE(terminal.ReadUntilRowHas(9, "KEY C122"));
  terminal.Send("\x1b[21~");
  EXPECT_EQ(terminal.WaitExit(), 0);
}

// Past 1,000 rows or columns the window is taken to be just large enough: the screen stands at
// its top left, and neither memory nor time grow with it.
TEST(TerminalSize, HugeWindowsShowTheScreenAtTheTopLeft) {
  struct Case {
    int rows;
    int cols;
    int lastRow;  // where the screen's last cell is drawn
    int lastCol;
  };
  for (const Case& c : {Case{30, 1000, 27, 540}, Case{30, 1001, 25, 80}, Case{25, 40000, 25, 80}, Case{40000, 80, 25, 80}}) {
    PtyOptions options = Probe();
    options.rows = c.rows;
    options.cols = c.cols;
    PtyTerminal terminal(options);
    EXPECT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(c.lastRow, c.lastCol).text == "Z"; }))
        << c.rows << " x " << c.cols;
    terminal.Send("z");
    EXPECT_TRUE(terminal.ReadUntil([&] { return terminal.Row(c.lastRow - 15).find("KEY C122") != std::string::npos; }))
        << c.rows << " x " << c.cols;
    terminal.Send("\x1b[21~");
    EXPECT_EQ(terminal.WaitExit(), 0) << c.rows << " x " << c.cols;
    ExpectRestored(terminal);
  }
}

}  // namespace
}  // namespace qf::testing
