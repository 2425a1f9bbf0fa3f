/*
 * Pins down how the text console moves its cursor, wraps, scrolls and stores colours on a screen
 * of 25 rows and 80 columns, both counted from 1. Each test starts from a fresh Console, places
 * the cursor with Locate, prints, and reads cells or the cursor back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/console.h"

namespace qf {
namespace {

std::string RowText(const Console& con, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(con.At(row, col).ch);
  return text;
}

TEST(Console, WritingTheLastColumnDefersTheWrap) {
  Console con;
  con.Locate(3, 79);
  // "ab" fills columns 79 and 80, and the cursor stays at 80 until one more character needs a
  // place. That character goes to (4, 1).
  con.Print("ab");
  EXPECT_EQ(con.Row(), 3);
  EXPECT_EQ(con.Col(), 80);
  con.Print("c");
  EXPECT_EQ(con.At(4, 1).ch, 'c');
  EXPECT_EQ(con.Row(), 4);
  EXPECT_EQ(con.Col(), 2);
}

TEST(Console, BottomRightCellNeverScrolls) {
  Console con;
  con.Locate(1, 1);
  con.Print("top");
  con.Locate(25, 80);
  con.Print("X");
  EXPECT_EQ(RowText(con, 1).substr(0, 3), "top");
  EXPECT_EQ(con.At(25, 80).ch, 'X');
  EXPECT_EQ(con.Row(), 25);
}

TEST(Console, OnlyGoingBelowRow25Scrolls) {
  struct Case {
    const char* name;
    void (*act)(Console&);
    bool scrolls;
  };
  // Both full-row cases start their line end with a wrap still waiting. The two together move one
  // row: from 24 to 25 without a scroll, from 25 past the bottom with one.
  const Case cases[] = {
      {"line end on row 24", [](Console& c) { c.Locate(24, 5); c.LineEnd(); }, false},
      {"line end on row 25", [](Console& c) { c.Locate(25, 5); c.LineEnd(); }, true},
      {"character after the bottom-right cell", [](Console& c) { c.Locate(25, 80); c.Print("XY"); }, true},
      {"full last row then a line end", [](Console& c) { c.Locate(25, 1); c.Print(std::string(80, 'z')); c.LineEnd(); }, true},
      {"full row 24 then a line end", [](Console& c) { c.Locate(24, 1); c.Print(std::string(80, 'z')); c.LineEnd(); }, false},
  };
  for (const auto& tc : cases) {
    Console con;
    con.Locate(1, 1);
    con.Print("first");
    tc.act(con);
    // A scroll carries "first" off row 1, so its absence is the sign of one.
    EXPECT_EQ(RowText(con, 1).substr(0, 5) == "first", !tc.scrolls) << tc.name;
  }
}

TEST(Console, LineEndAfterAFullRowMovesOneRow) {
  Console con;
  con.Locate(5, 1);
  con.Print(std::string(80, 'a'));
  con.LineEnd();
  EXPECT_EQ(con.Row(), 6);
  EXPECT_EQ(con.Col(), 1);
}

TEST(Console, ColoursKeepTheirLowFourBitsAndClearUsesThem) {
  Console con;
  // 30 & 15 is 14 and 17 & 15 is 1, so the attribute is 1 * 16 + 14 = 0x1E.
  con.SetColour(30, 17);  // 14 on 1
  EXPECT_EQ(con.Attr(), 0x1E);
  con.Clear();
  EXPECT_EQ(con.At(25, 80).attr, 0x1E);
  EXPECT_EQ(con.Row(), 1);
  EXPECT_EQ(con.Col(), 1);
}

TEST(Console, ControlBytesAreGlyphs) {
  Console con;
  con.Locate(1, 1);
  // BEL, CR, LF and ESC take one cell each, so four bytes move the cursor from column 1 to 5 and
  // leave the row alone.
  con.Print(std::string("\a\r\n\x1b", 4));
  EXPECT_EQ(con.At(1, 1).ch, 7);
  EXPECT_EQ(con.At(1, 4).ch, 27);
  EXPECT_EQ(con.Row(), 1);
  EXPECT_EQ(con.Col(), 5);
}

}  // namespace
}  // namespace qf
