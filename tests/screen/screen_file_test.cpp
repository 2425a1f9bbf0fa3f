// Screen files: the text on rows 1 to 24 in the normal colours, row 25 left free, nothing scrolled,
// and the cursor put back.
#include "screen/screen_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

// Shows the file "S" over a screen whose cursor is at (7, 44), and gives the screen afterwards.
Snapshot ShowScreenFileOf(const std::string& bytes) {
  Snapshot after;
  ScenarioOptions options;
  options.beforeStart = [&](Program& p) {
    p.colours = ColourScheme{};
    // Colour 14 on 1 makes the attribute 1 * 16 + 14 = 0x1E, which the tests expect in every cell,
    // blank ones included.
    p.colours[NormalFore] = 14;
    p.colours[NormalBack] = 1;
    // Stands on row 1, so a screen file that fails to clear the rows it does not fill shows it;
    // the empty file is the plainest case.
    p.m.console.Print("old text");
    p.m.console.Locate(7, 44);
    // Hidden here, yet expected visible afterwards: the place of the cursor is put back, but the
    // cursor itself is switched on.
    p.m.console.ShowCursor(false);
    ShowScreenFile(p, "S");
    // Taken inside the callback, because the run goes on afterwards and paints other screens.
    after = TakeSnapshot(p.m.console, {});
  };
  FixtureFiles files = ShellFixture();
  files["S"] = bytes;
  const auto r = RunScenario(files, "", options);
  // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(r.status, 0) << r.error;
  return after;
}

std::string Row(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(ScreenFile, LinesGoToTheirRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;  // rows 1, 2, ... ; every later row blank
  };
  const std::string line80(80, '8');
  // A line of 100 fills row 1 and puts 20 characters on row 2, so "next" lands on row 3. A line of
  // exactly 80 must not leave an empty row after it. The bytes 0x01 and 0x07 are shown as
  // characters, but the 0x1A after them is not.
  const Case cases[] = {
      {"three lines", Lines({"one", "two", "three"}), {"one", "two", "three"}},
      {"last line without its line end", "one\r\ntwo", {"one", "two"}},
      {"LF only", "one\ntwo\n", {"one", "two"}},
      {"empty file", "", {}},
      {"a line of 100 goes on on the next row", Lines({std::string(100, 'x'), "next"}),
       {std::string(80, 'x'), std::string(20, 'x'), "next"}},
      {"a line of exactly 80 takes one row", Lines({line80, "next"}), {line80, "next"}},
      {"graphic characters as they are stored", Lines({"\xC9\xCD\xBB \x01\x07\x1a"}), {"\xC9\xCD\xBB \x01\x07"}},
  };
  for (const Case& c : cases) {
    const Snapshot s = ShowScreenFileOf(c.bytes);
    for (int row = 1; row <= 25; ++row) {
      const std::string want = row <= static_cast<int>(c.rows.size()) ? c.rows[row - 1] : "";
      EXPECT_EQ(Text(s, row), Row(want)) << c.name << ", row " << row;
      // An ASSERT, so that a wrong colour stops at the first cell and does not report 2000 of
      // them.
      for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(s, row, col), 0x1E) << c.name << " " << row << "," << col;
    }
    EXPECT_EQ(s.cursorRow, 7) << c.name;
    EXPECT_EQ(s.cursorCol, 44) << c.name;
    EXPECT_TRUE(s.cursorVisible) << c.name;
  }
}

TEST(ScreenFile, NothingScrollsAndRowTwentyFiveStaysFree) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row1, row23, row24;
  };
  // After 22 lines the 200 z's fill rows 23 and 24 with 160; the other 40 and "more" are dropped.
  // A line that fills row 24 to column 80 is the hardest case, as one character more would run on
  // into row 25 or scroll the screen.
  const Case cases[] = {
      {"24 lines", NumberedLines("line", 24), "line 1", "line 23", "line 24"},
      {"30 lines show their first 24", NumberedLines("line", 30), "line 1", "line 23", "line 24"},
      {"long lines near the end are cut at row 24", NumberedLines("line", 22) + Lines({std::string(200, 'z'), "more"}),
       "line 1", std::string(80, 'z'), std::string(80, 'z')},
      {"the 24th line fills row 24 exactly", NumberedLines("line", 23) + Lines({std::string(80, 'q'), "x", "y"}),
       "line 1", "line 23", std::string(80, 'q')},
  };
  for (const Case& c : cases) {
    const Snapshot s = ShowScreenFileOf(c.bytes);
    EXPECT_EQ(Text(s, 1), Row(c.row1)) << c.name;
    EXPECT_EQ(Text(s, 23), Row(c.row23)) << c.name;
    EXPECT_EQ(Text(s, 24), Row(c.row24)) << c.name;
    EXPECT_EQ(Text(s, 25), Row("")) << c.name;
  }
}

}  // namespace
}  // namespace qf::test
