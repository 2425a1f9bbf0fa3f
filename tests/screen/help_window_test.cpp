// The help viewer: its layout, scrolling by line and by page over files of several lengths, the
// refused moves, and the screen put back on Esc.
#include "screen/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "screen/colour_file.h"
#include "screen/context_help.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

// The window covers rows 5 to 25 and columns 5 to 75. Inside its border that leaves rows 6 to 24,
// which is 19 rows.
constexpr int kTextRows = 19;
// Columns 6 to 74, between the two side borders.
constexpr int kTextWidth = 69;

std::string Padded(std::string text) {
  // This pads a short text and also cuts a long one, so the result fits the text area's width
  // exactly.
  text.resize(kTextWidth, ' ');
  return text;
}

// Fails unless text rows 6-24 show lines first..last of "help N" and blanks below them.
::testing::AssertionResult Shows(const Snapshot& s, int first, int last) {
  // Row 5 + k shows line first + k - 1: with first 20, row 6 holds "help 20" and row 24 "help 38".
  // A last below first, as in 1 to 0 for an empty file, asks for 19 blank rows.
  for (int k = 1; k <= kTextRows; ++k) {
    const int n = first + k - 1;
    const std::string want = Padded(n <= last ? "help " + std::to_string(n) : "");
    const std::string got = Text(s, 5 + k, 6, kTextWidth);
    if (got != want) return ::testing::AssertionFailure() << "row " << 5 + k << " shows '" << got << "'";
  }
  return ::testing::AssertionSuccess();
}

// Goes to the main menu, opens its help with F1 and takes a dump before the given keys. Snapshot 0
// is therefore the window as it opened, and the first dump in keys is snapshot 1.
ScenarioResult RunHelp(const std::string& helpFile, const std::string& keys) {
  FixtureFiles files = ShellFixture();
  files["ZQMenu"] = helpFile;
  return RunScenario(files, kToMenuKeys + "<F1><DUMP>" + keys);
}

struct Step {
  const char* key;
  int first, last;  // lines shown afterwards
  bool tone;        // refused with the short tone
};

// The steps run in one open window, so each starts from where the one before it left the text.
struct ScrollCase {
  int fileLines;
  std::vector<Step> steps;
};

TEST(HelpWindow, ScrollsByLineAndByPage) {
  const ScrollCase cases[] = {
      {10, {{"<UP>", 1, 10, true}, {"<PGUP>", 1, 10, true}, {"<DOWN>", 1, 10, true}, {"<PGDN>", 1, 10, true}}},
      {20, {{"<DOWN>", 2, 20, false}, {"<DOWN>", 2, 20, true}, {"<UP>", 1, 19, false}, {"<PGDN>", 20, 20, false}}},
      {45,
       {{"<PGDN>", 20, 38, false},
        {"<PGDN>", 39, 45, true},
        {"<PGUP>", 20, 38, false},
        {"<PGUP>", 1, 19, false},
        {"<PGUP>", 1, 19, true}}},
      {60,
       {{"<DOWN>", 2, 20, false},
        {"<DOWN>", 3, 21, false},
        {"<DOWN>", 4, 22, false},
        {"<UP>", 3, 21, false},
        {"<UP>", 2, 20, false},
        {"<UP>", 1, 19, false},
        {"<PGDN>", 20, 22, false},
        {"<PGDN>", 23, 41, false},
        {"<UP>", 22, 40, false}}},
      {0, {{"<DOWN>", 1, 0, true}, {"<PGDN>", 1, 0, true}, {"<UP>", 1, 0, true}}},
      {19, {{"<DOWN>", 1, 19, true}, {"<PGDN>", 1, 19, true}}},
  };
  for (const ScrollCase& c : cases) {
    std::string keys;
    for (const Step& step : c.steps) keys += std::string(step.key) + "<DUMP>";
    const auto r = RunHelp(NumberedLines("help", c.fileLines), keys);
    ASSERT_EQ(r.status, 0) << r.error;
    // One snapshot of the opened window, one for each step and one more after the last. This is an
    // ASSERT because the loop below indexes the snapshots unchecked.
    ASSERT_EQ(r.snapshots.size(), c.steps.size() + 2);
    EXPECT_TRUE(Shows(r.snapshots[0], 1, std::min(c.fileLines, kTextRows))) << c.fileLines << " lines, opened";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const Snapshot& s = r.snapshots[i + 1];
      EXPECT_TRUE(Shows(s, step.first, step.last)) << c.fileLines << " lines, step " << i + 1 << " " << step.key;
      const auto sounds = step.tone ? std::vector<std::string>{"tone 2000 0.2"} : std::vector<std::string>{};
      // A snapshot holds only the sounds made since the dump before it, so a tone from an earlier
      // step is not counted again.
      EXPECT_EQ(s.sounds, sounds) << c.fileLines << " lines, step " << i + 1 << " " << step.key;
    }
  }
}

TEST(HelpWindow, OtherKeys) {
  const auto r = RunHelp(NumberedLines("help", 30), "a<DUMP><ENTER><DUMP><HOME><DUMP><F3><DUMP><LEFT><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> tone{"tone 2000 0.2"}, none;
  // Letters and Enter are refused with the tone; Home, F3 and Left are ignored in silence. None of
  // them moves the text or closes the window.
  const std::vector<std::string> sounds[] = {tone, tone, none, none, none};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r.snapshots.at(i + 1).sounds, sounds[i]) << i;
    EXPECT_TRUE(Shows(r.snapshots.at(i + 1), 1, 19)) << i;
  }
}

TEST(HelpWindow, LayoutAndColours) {
  const std::string longLine(100, 'L');
  const auto r = RunHelp(Lines({longLine, "abcde", "\x01\x1b\x07tab\tend"}), "");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& s = r.snapshots.at(0);
  // The top border is checked in three pieces: columns 5 to 21, the 36 columns of the title from
  // 22 to 57, and columns 58 to 75. Together they make the full 71 columns.
  EXPECT_EQ(Text(s, 5, 5, 17), "\xC9" + std::string(16, '\xCD'));
  EXPECT_EQ(Text(s, 5, 22, 36), "   H  E  L  P    S  C  R  E  E  N   ");
  EXPECT_EQ(Text(s, 5, 58, 18), std::string(17, '\xCD') + "\xBB");
  EXPECT_EQ(Text(s, 25, 5, 71), "   Esc=Exit  \x19=Down 1 line  \x18=Up 1 line  PgDn=Next Page  PgUp=Prev.Pg. ");
  // The line of 100 is cut at 69 characters. It neither overwrites the right border nor goes on in
  // the next row, where "abcde" stands.
  EXPECT_EQ(Text(s, 6, 5, 71), "\xBA" + std::string(69, 'L') + "\xBA");
  EXPECT_EQ(Text(s, 7, 6, 69), Padded("abcde"));
  // Control bytes are shown as characters, one cell each: Esc, bell and tab have no effect here.
  // The 10 bytes of the line are followed by blanks.
  EXPECT_EQ(Text(s, 8, 6, 12), "\x01\x1b\x07tab\tend  ");
  EXPECT_EQ(Text(s, 9, 5, 71), "\xBA" + std::string(69, ' ') + "\xBA");
  struct Colour {
    int row, col;
    std::uint8_t attr;
  };
  // The title's colours are checked on both sides of its edges, columns 21/22 and 57/58. A line of
  // the file carries the text colours out to column 74 however short it is (row 7). Rows the file
  // does not reach when the window opens, such as row 9, keep the border's colours. Row 4 and
  // column 4 lie outside the window and must keep their own.
  const Colour colours[] = {
      {5, 5, SlotColours(11, 12)},  {5, 21, SlotColours(11, 12)}, {5, 22, SlotColours(8, 7)},
      {5, 57, SlotColours(8, 7)},   {5, 58, SlotColours(11, 12)}, {25, 5, SlotColours(8, 7)},
      {25, 75, SlotColours(8, 7)},  {6, 5, SlotColours(11, 12)},  {6, 6, SlotColours(7, 8)},
      {7, 74, SlotColours(7, 8)},   {6, 75, SlotColours(11, 12)}, {9, 6, SlotColours(11, 12)},
      {24, 74, SlotColours(11, 12)}, {4, 5, SlotColours(3, 0)},   {25, 4, 0x07},
  };
  for (const auto& c : colours) EXPECT_EQ(Attr(s, c.row, c.col), c.attr) << c.row << "," << c.col;
  EXPECT_FALSE(s.cursorVisible);
}

TEST(HelpWindow, ScrollingLeavesTheNewRowsInTheTextColours) {
  const auto r = RunHelp(NumberedLines("help", 45), "<DOWN><DUMP><PGDN><PGDN><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  // Row 24 is the one a scroll by one line brings in; columns 6 and 74 are its two ends.
  EXPECT_EQ(Attr(r.snapshots.at(1), 24, 6), SlotColours(7, 8));
  EXPECT_EQ(Attr(r.snapshots.at(1), 24, 74), SlotColours(7, 8));
  // The blank rows under the file's end are written in the text colours too.
  EXPECT_TRUE(Shows(r.snapshots.at(2), 40, 45));
  EXPECT_EQ(Attr(r.snapshots.at(2), 24, 6), SlotColours(7, 8));
}

TEST(HelpWindow, StopsAtLineFourHundred) {
  std::string keys;
  for (int i = 0; i < 25; ++i) keys += "<PGDN>";
  const auto r = RunHelp(NumberedLines("help", 450), keys + "<DUMP><DOWN><DUMP><PGDN><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  // Page 22 starts at line 400 and ends there, as if the file ended.
  EXPECT_TRUE(Shows(r.snapshots.at(1), 400, 400));
  EXPECT_TRUE(Shows(r.snapshots.at(2), 400, 400));
  EXPECT_EQ(r.snapshots.at(2).sounds, std::vector<std::string>{"tone 2000 0.2"});
  EXPECT_EQ(r.snapshots.at(3).sounds, std::vector<std::string>{"tone 2000 0.2"});
}

TEST(HelpWindow, EscPutsBackTheScreenCursorAndContext) {
  Snapshot before, after;
  int contextInside = -1, contextAfter = -1;
  ScenarioOptions options;
  options.beforeStart = [&](Program& p) {
    p.colours = MonochromeScheme();
    Console& con = p.m.console;
    // A screen of every character and colour, so that any cell put back wrong shows.
    for (int row = 1; row <= 25; ++row) {
      // The casts wrap at 256. Characters repeat 16 rows down, since 16 * 80 is a multiple of 256,
      // but the attributes there differ by 112, so the two cells are still different.
      for (int col = 1; col <= 80; ++col) con.At(row, col) = Cell{static_cast<std::uint8_t>(row * 80 + col), static_cast<std::uint8_t>(row * 7 + col)};
    }
    con.Locate(12, 33);
    p.helpContext = kHelpItemDetail;
    before = TakeSnapshot(con, {});
    // The F6 action runs while the help window is reading its keys, the only moment at which the
    // context of the open window can be seen from here.
    p.m.keyboard.Arm(6, [&] { contextInside = p.helpContext; });
    ShowHelpWindow(p, "ZQMenu", 5, 5, 25, 75);
    // Taken as soon as the window returns, before the program starts and paints its own screen
    // over the cells to be compared.
    after = TakeSnapshot(con, {});
    contextAfter = p.helpContext;
  };
  const auto r = RunScenario(ShellFixture(), "<PGDN><DOWN><F6><ESC>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  // PgDn and Down have changed the window's text by now, so the cells put back must come from
  // before it opened.
  EXPECT_TRUE(SameCells(before, after));
  EXPECT_EQ(after.cursorRow, 12);
  EXPECT_EQ(after.cursorCol, 33);
  EXPECT_EQ(contextInside, kHelpWindowOpen);
  EXPECT_EQ(contextAfter, kHelpItemDetail);
}

TEST(ContextHelp, ChoosesTheHelpFileOfTheScreen) {
  struct Case {
    int context;
    const char* dataFileName;
    const char* helpFile;  // or none: the bell only
  };
  // In the search window the data file's name chooses the help: the part before the first "." is
  // compared with XT, 286, 386, 486 and OTHERS, case included. "XT.SVV.OLD" gives XT and so
  // ZQComp1, while "xt.SVV" falls through to ZQSearch. The other screens have one file each, and
  // the last three contexts have none.
  const Case cases[] = {
      {kHelpMainMenu, "", "ZQMenu"},
      {kHelpPriceList, "XT.SVV", "ZQPage1"},
      {kHelpItemDetail, "XT.SVV", "ZQPage2"},
      {kHelpSearchWindow, "XT.SVV", "ZQComp1"},
      {kHelpSearchWindow, "286.SVV", "ZQComp1"},
      {kHelpSearchWindow, "386.SVV", "ZQComp1"},
      {kHelpSearchWindow, "486.SVV", "ZQComp1"},
      {kHelpSearchWindow, "OTHERS.SVV", "ZQComp1"},
      {kHelpSearchWindow, "OTHERS", "ZQComp1"},      // the whole name when it has no "."
      {kHelpSearchWindow, "XT.SVV.OLD", "ZQComp1"},  // the part before the first "."
      {kHelpSearchWindow, "xt.SVV", "ZQSearch"},
      {kHelpSearchWindow, "PS2.SVV", "ZQSearch"},
      {kHelpSearchWindow, "", "ZQSearch"},
      {kHelpPrinterPrompt, "", "ZQPrint"},
      {kHelpWindowOpen, "", nullptr},
      {4, "", nullptr},
      {-1, "", nullptr},
  };
  FixtureFiles files = ShellFixture();
  // Each help file holds just its own name, so the first text row tells which one was opened.
  for (const char* name : {"ZQMenu", "ZQPage1", "ZQPage2", "ZQComp1", "ZQSearch", "ZQPrint"}) {
    files[name] = Lines({std::string("help of ") + name});
  }
  for (const Case& c : cases) {
    // Not -1, which is itself one of the contexts tried: a callback that never ran would pass for
    // that case.
    int contextAfter = -2;
    ScenarioOptions options;
    options.beforeStart = [&](Program& p) {
      p.helpContext = c.context;
      p.dataFileName = c.dataFileName;
      // With a help window open, this call uses up the keys as far as Esc. With only the bell it
      // returns at once, and the same keys go to the title screen.
      ShowContextHelp(p);
      contextAfter = p.helpContext;
    };
    // The dump is taken in the help window, or on the title screen after the bell.
    const auto r = RunScenario(files, "<DUMP><ESC>", options);
    ASSERT_EQ(r.status, 0) << r.error;
    const Snapshot& s = r.snapshots.at(0);
    const std::string label = std::to_string(c.context) + " '" + c.dataFileName + "'";
    if (c.helpFile) {
      EXPECT_EQ(Text(s, 6, 6, kTextWidth), Padded(std::string("help of ") + c.helpFile)) << label;
      EXPECT_TRUE(s.sounds.empty()) << label;
    } else {
      EXPECT_EQ(Text(s, 1, 1, 22), "Welcome to the fixture") << label;
      EXPECT_EQ(s.sounds, std::vector<std::string>{"bell"}) << label;
    }
    EXPECT_EQ(contextAfter, c.context) << label;
  }
}

}  // namespace
}  // namespace qf::test
