/*
 * Checks that a click on a console cell gives the number of the function key whose label is shown
 * there, or 0 for none, by reading the screen text itself.
 */
#include "platform/machine/function_key_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace qf {
namespace {

Console WithRow1(const std::string& text) {
  Console console;
  console.Locate(1, 1);
  console.Print(text);
  return console;
}

TEST(FunctionKeyLabels, AClickFindsTheLabelItFallsOn) {
  const Console console =
      WithRow1(" F1=HELP   F2=MENU   F5=ORDER INFO.   F10=EXIT TO DOS   ESC=EXIT SEARCH WINDOW  F7=X F3=SEARCH");
  struct Case {
    int col;
    int key;
  };
  // F5's label covers columns 22 to 35, so the single space inside it does not end it, while the
  // wider gap at 36 does. ESC has no number and gives 0. F7 starts at column 81 and so wraps to
  // row 2.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{8, 1}, Case{9, 0}, Case{12, 2}, Case{28, 5}, Case{29, 5},
                        Case{35, 5}, Case{36, 0}, Case{39, 10}, Case{53, 10}, Case{54, 0}, Case{60, 0},
                        Case{75, 0}, Case{77, 0}, Case{80, 0}, Case{0, 0}, Case{81, 0}}) {
    EXPECT_EQ(FunctionKeyLabelAt(console, 1, c.col), c.key) << "column " << c.col;
  }
  // Labels of other forms, and another row.
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("F3=SEARCH F4=PRINT"), 1, 1), 3);
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("F3=SEARCH F4=PRINT"), 1, 12), 4);
  // None of these is a label: a letter stands before the F, the equals sign is missing, or the
  // number has three digits.
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("XF1=HELP F1 HELP F123=X"), 1, 2), 0);
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("XF1=HELP F1 HELP F123=X"), 1, 10), 0);
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("XF1=HELP F1 HELP F123=X"), 1, 18), 0);
  EXPECT_EQ(FunctionKeyLabelAt(WithRow1("F1=HELP"), 2, 1), 0);
}

}  // namespace
}  // namespace qf
