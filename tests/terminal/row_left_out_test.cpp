// The row a window of 24 rows leaves out, from the cells.
#include "platform/terminal/row_left_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qf {
namespace {

// Checks which of the console's 25 rows is given up when a window has room for only 24. The first
// test runs a table of cases, each on a new console with text in the rows not listed as blank; the
// second looks at what makes a row blank. Both place the cursor last, since printing moves it and
// the choice depends on its row.
struct Case {
  const char* what;
  std::vector<int> blankRows;  // every other row holds text
  int cursorRow;
  int current;
  int expected;
};

TEST(RowLeftOut, PrefersTheBlankRowsInTheirOrderAndKeepsItsChoice) {
  const std::vector<Case> cases = {
      {"the bottom row first", {25, 2, 10}, 5, 0, 25},
      {"then row 2", {2, 10, 11}, 5, 0, 2},
      {"then from the bottom up", {10, 20}, 5, 0, 20},
      {"row 1 blank comes last", {1, 3}, 5, 0, 3},
      {"no blank row: the key line", {}, 5, 0, 1},
      {"never the cursor's row", {25, 2}, 25, 0, 2},
      {"the cursor on the only blank row", {12}, 12, 0, 1},
      {"the cursor on the key line, no blank row", {}, 1, 0, 24},
      {"a choice still blank stays", {25, 2, 10}, 5, 10, 10},
      {"a choice that filled goes", {25, 2}, 5, 10, 25},
      {"a choice the cursor came to goes", {25, 2, 10}, 10, 10, 25},
      {"the key line gives way to a blank row", {20}, 5, 1, 20},
  };
  for (const Case& c : cases) {
    Console console;
    for (int row = 1; row <= kScreenRows; ++row) {
      if (std::find(c.blankRows.begin(), c.blankRows.end(), row) != c.blankRows.end()) continue;
      // One character in the middle is enough to make a row count as filled.
      console.Locate(row, 40);
      console.Print("x");
    }
    console.Locate(c.cursorRow, 1);
    EXPECT_EQ(RowLeftOut(console, c.current), c.expected) << c.what;
  }
}

TEST(RowLeftOut, ABlankRowIsOneBackgroundWhateverItsForegroundsAndItsBlanks) {
  Console console;
  console.Locate(5, 1);
  // Blanks of two foregrounds on one background, NUL and the no-break space: blank.
  console.SetColour(14, 1);
  // Forty blanks here and forty characters below fill the 80 columns of row 5.
  console.Print(std::string(40, ' '));
  console.SetColour(7, 1);
  console.Print(std::string(39, '\0') + "\xFF");
  // Blanks on two backgrounds: not blank.
  for (int row : {25, 2, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 4, 3}) {
    console.Locate(row, 1);
    console.SetColour(7, row == 25 ? 4 : 0);
    console.Print(row == 25 ? " " : "x");
  }
  console.Locate(1, 1);
  console.Print("F1=HELP");
  console.Locate(10, 10);
  // Row 25 would be preferred if it counted as blank, so the answer 5 proves both halves of the
  // rule.
  EXPECT_EQ(RowLeftOut(console, 0), 5);
}

}  // namespace
}  // namespace qf
