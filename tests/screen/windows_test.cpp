// The window operations on a bare console: boxes, scrolling, and saved rectangles.
#include "screen/windows.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/box_chars.h"

namespace qf {
namespace {

// A console whose every cell differs, so a misplaced copy shows.
Console Patterned() {
  Console con;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // One step right or down changes both the character and the attribute, so a copy that is off
      // by one cell cannot match.
      con.At(row, col) = Cell{static_cast<std::uint8_t>('A' + (row + col) % 26), static_cast<std::uint8_t>(row * 3 + col)};
    }
  }
  // A colour and a cursor place unlike a new console's, so that a call which should leave them
  // alone is caught if it resets them.
  con.SetColour(2, 3);
  con.Locate(9, 9);
  return con;
}

// Reads characters only; colours have to be checked apart from this.
std::string RowText(const Console& con, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += static_cast<char>(con.At(row, c).ch);
  return text;
}

struct BoxCase {
  const char* name;
  int top, left, bottom, right;
  bool draws;
};

TEST(DrawBox, ChecksItsRectangle) {
  // A box needs at least 3 rows and 3 columns, a top row of 2 or more, and edges within row 25 and
  // columns 1 to 80. Rows 2 to 4 by columns 1 to 3 is the smallest that passes; rows 5 to 6 are
  // refused.
  const BoxCase cases[] = {
      {"smallest", 2, 1, 4, 3, true},        {"whole frame", 3, 1, 24, 80, true}, {"to the last row", 23, 78, 25, 80, true},
      {"row 1", 1, 1, 4, 4, false},          {"two rows high", 5, 5, 6, 10, false}, {"two columns wide", 5, 5, 10, 6, false},
      {"column 0", 5, 0, 10, 10, false},     {"column 81", 5, 70, 10, 81, false}, {"row 26", 20, 5, 26, 10, false},
      {"reversed", 10, 10, 5, 5, false},
  };
  for (const BoxCase& c : cases) {
    Console con = Patterned();
    const Console before = con;
    DrawBox(con, c.top, c.left, c.bottom, c.right, 14, 1, box::kSingleFrame, 1);
    if (!c.draws) {
      // A refused box changes nothing at all: cells, colour and cursor stay as they were.
      EXPECT_EQ(con.Cells(), before.Cells()) << c.name;
      EXPECT_EQ(con.Attr(), before.Attr()) << c.name;
      EXPECT_EQ(con.Row(), 9) << c.name;
      continue;
    }
    EXPECT_EQ(con.At(c.top, c.left), (Cell{0xDA, 0x1E})) << c.name;
    EXPECT_EQ(con.At(c.bottom, c.right), (Cell{0xD9, 0x1E})) << c.name;
    // The cursor is left on the first cell inside the frame, with the box's colours (14 on 1,
    // 0x1E) still set, so text printed next goes into the box.
    EXPECT_EQ(con.Row(), c.top + 1) << c.name;
    EXPECT_EQ(con.Col(), c.left + 1) << c.name;
    EXPECT_EQ(con.Attr(), 0x1E) << c.name;
    // Nothing outside the box changed, and nothing scrolled.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const bool inside = row >= c.top && row <= c.bottom && col >= c.left && col <= c.right;
        if (!inside) {
          ASSERT_EQ(con.At(row, col), before.At(row, col)) << c.name << " " << row << "," << col;
        }
      }
    }
  }
}

TEST(DrawBox, FrameStringsAndFill) {
  struct Case {
    std::string frame;
    int fill;
    std::string top, middle, bottom;
  };
  // A frame string gives nine characters, row by row: top left, top, top right, left, inside,
  // right, bottom left, bottom, bottom right. "123456789XYZ" therefore draws 1223, 4556 and 7889,
  // and what follows the ninth is ignored. With a fill of 0 the fifth character is not used.
  const Case cases[] = {
      {box::kDoubleFrame, 1, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
      {"12345678", 1, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},  // too short: the single frame
      {"123456789XYZ", 1, "1223", "4556", "7889"},
      {"123456789", 0, "1223", "4" + std::string("AB") + "6", "7889"},  // the interior kept
  };
  for (const Case& c : cases) {
    Console con;
    con.Locate(11, 21);
    // Fills the two inside cells of the box drawn next, so the cases show whether the interior was
    // painted or kept.
    con.Print("AB");
    DrawBox(con, 10, 20, 12, 23, 7, 0, c.frame, c.fill);
    EXPECT_EQ(RowText(con, 10, 20, 4), c.top) << c.frame;
    EXPECT_EQ(RowText(con, 11, 20, 4), c.middle) << c.frame;
    EXPECT_EQ(RowText(con, 12, 20, 4), c.bottom) << c.frame;
  }
}

TEST(ScrollRect, ScrollsUpAndFills) {
  struct Case {
    const char* name;
    int top, left, bottom, right, lines, fill;
    bool scrolls;
    std::uint8_t blank;
  };
  // The low three bits of the fill colour become the background of the blank rows: 9 gives 1 and
  // so 0x10, 15 gives 7 and so 0x70. Row 1 may not be scrolled, as with boxes.
  const Case cases[] = {
      {"one row", 6, 6, 24, 74, 1, 0, true, 0x00},      {"fill colour 9", 6, 6, 24, 74, 1, 9, true, 0x10},
      {"fill colour 15", 6, 6, 24, 74, 2, 15, true, 0x70}, {"row 1", 1, 6, 24, 74, 1, 0, false, 0},
      {"row 26", 6, 6, 26, 74, 1, 0, false, 0},          {"column 81", 6, 6, 24, 81, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    Console con = Patterned();
    const Console before = con;
    // Copies, because ScrollRect takes the corners by reference and may exchange them.
    int top = c.top, left = c.left, bottom = c.bottom, right = c.right;
    ScrollRect(con, top, left, bottom, right, c.lines, c.fill);
    EXPECT_EQ(con.Row(), 9) << c.name;
    if (!c.scrolls) {
      EXPECT_EQ(con.Cells(), before.Cells()) << c.name;
      continue;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        Cell want = before.At(row, col);
        if (row >= c.top && row <= c.bottom && col >= c.left && col <= c.right) {
          // A row takes the one that stood c.lines below it, as long as that is still in the
          // rectangle. With 2 lines and bottom row 24, row 22 gets the old row 24, and rows 23 and
          // 24 become blank.
          want = row + c.lines <= c.bottom ? before.At(row + c.lines, col) : Cell{' ', c.blank};
        }
        ASSERT_EQ(con.At(row, col), want) << c.name << " " << row << "," << col;
      }
    }
  }
}

TEST(ScrollRect, ExchangesReversedCornersInTheCallersVariables) {
  Console con = Patterned();
  const Console before = con;
  // Both pairs are reversed. Once exchanged they mean rows 3 to 10 and columns 2 to 5, so row 10
  // is the one blanked and column 6 lies just outside.
  int top = 10, left = 5, bottom = 3, right = 2;
  ScrollRect(con, top, left, bottom, right, 1, 0);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(bottom, 10);
  EXPECT_EQ(right, 5);
  EXPECT_EQ(con.At(3, 2), before.At(4, 2));
  EXPECT_EQ(con.At(9, 5), before.At(10, 5));
  EXPECT_EQ(con.At(10, 3), (Cell{' ', 0x00}));
  EXPECT_EQ(con.At(10, 6), before.At(10, 6));
}

TEST(ScrollRect, ZeroLinesBlanksTheRectangle) {
  Console con = Patterned();
  int top = 2, left = 1, bottom = 25, right = 80;
  // A count of 0 clears the whole rectangle; it does not mean "do nothing". Row 1 is outside and
  // keeps its colours.
  ScrollRect(con, top, left, bottom, right, 0, 4);
  EXPECT_EQ(con.At(2, 1), (Cell{' ', 0x40}));
  EXPECT_EQ(con.At(25, 80), (Cell{' ', 0x40}));
  EXPECT_NE(con.At(1, 1).attr, 0x40);
}

TEST(SaveScreenRect, BufferLayout) {
  struct Case {
    int top, left, bottom, right;
    std::size_t size;
  };
  // The size is 2 bytes for each cell and 4 more: 25 * 80 * 2 + 4 = 4004, and a single cell takes
  // 6.
  const Case cases[] = {{1, 1, 25, 80, 4004}, {6, 17, 19, 66, 1404}, {5, 7, 5, 7, 6}, {5, 5, 25, 75, 2986}};
  for (const Case& c : cases) {
    const Console con = Patterned();
    std::string buffer;
    SaveScreenRect(con, c.top, c.left, c.bottom, c.right, buffer);
    ASSERT_EQ(buffer.size(), c.size);
    // The header holds the width and the height less one, so a full screen is stored as 79 and 24.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), c.right - c.left);
    EXPECT_EQ(static_cast<unsigned char>(buffer[1]), c.bottom - c.top);
    std::size_t at = 2;
    for (int row = c.top; row <= c.bottom; ++row) {
      for (int col = c.left; col <= c.right; ++col) {
        ASSERT_EQ(static_cast<unsigned char>(buffer[at++]), con.At(row, col).ch);
        ASSERT_EQ(static_cast<unsigned char>(buffer[at++]), con.At(row, col).attr);
      }
    }
    // Two spaces close the buffer. With the two header bytes they are the 4 bytes beyond the
    // cells.
    EXPECT_EQ(buffer.substr(at), "  ");
  }
}

TEST(SaveScreenRect, FailedChecksLeaveTheBuffer) {
  struct Case {
    int top, left, bottom, right;
  };
  // Each case breaks one limit. Row 1 is allowed here, unlike for boxes and scrolling, and
  // reversed corners are refused, not exchanged.
  const Case cases[] = {{0, 1, 25, 80}, {1, 0, 25, 80}, {1, 1, 26, 80}, {1, 1, 25, 81}, {10, 1, 5, 80}, {1, 10, 25, 5}};
  for (const Case& c : cases) {
    const Console con = Patterned();
    std::string buffer = "untouched";
    SaveScreenRect(con, c.top, c.left, c.bottom, c.right, buffer);
    EXPECT_EQ(buffer, "untouched") << c.top << "," << c.left << "," << c.bottom << "," << c.right;
  }
}

TEST(RestoreScreenRect, PutsBackExactlyAndOnlyThere) {
  const Console original = Patterned();
  std::string buffer;
  SaveScreenRect(original, 6, 17, 19, 66, buffer);
  Console con;  // blank
  const Console blank = con;
  // Only the top left corner is given; the 14 rows and 50 columns come from the buffer's header.
  RestoreScreenRect(con, 6, 17, buffer);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const bool inside = row >= 6 && row <= 19 && col >= 17 && col <= 66;
      ASSERT_EQ(con.At(row, col), inside ? original.At(row, col) : blank.At(row, col)) << row << "," << col;
    }
  }
  // The cursor and the current colour are not part of the saved rectangle, so they stay as they
  // were.
  EXPECT_EQ(con.Row(), 1);
  EXPECT_EQ(con.Attr(), blank.Attr());
}

TEST(RestoreScreenRect, RefusesWhatDoesNotFit) {
  std::string whole;
  SaveScreenRect(Patterned(), 1, 1, 25, 80, whole);
  std::string corner;
  SaveScreenRect(Patterned(), 1, 1, 3, 3, corner);
  struct Case {
    const char* name;
    int top, left;
    std::string buffer;
  };
  // The size in the header is checked against both the screen and the buffer. The 3 by 3 corner
  // placed at 24,79 would reach row 26 and column 81. Its first 10 bytes hold the header and only
  // 4 of the 9 cells; they are refused whole, with no part of them drawn.
  const Case cases[] = {
      {"row 26", 26, 1, corner},         {"row 0", 0, 1, corner},     {"column 81", 1, 81, corner},
      {"past the bottom", 2, 1, whole},   {"past the right", 1, 2, whole}, {"corner past the edge", 24, 79, corner},
      {"empty buffer", 1, 1, ""},        {"header only", 1, 1, std::string("\x01\x01", 2)},
      {"cells missing", 1, 1, corner.substr(0, 10)},
  };
  for (const Case& c : cases) {
    Console con;
    const Console before = con;
    RestoreScreenRect(con, c.top, c.left, c.buffer);
    EXPECT_EQ(con.Cells(), before.Cells()) << c.name;
  }
}

}  // namespace
}  // namespace qf
