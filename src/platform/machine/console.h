// The 80 x 25 text console: cells of a code page 437 byte and a colour byte, the cursor and the
// current colours, and text output that advances the cursor the way the old console did.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace qf {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  // Background x 16 + foreground; bit 7 is a bright background.
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;

class Console {
 public:
  Console();

  // 1-based. Positions off the screen are clamped to it.
  void Locate(int row, int col);
  int Row() const { return row_; }
  // The column the next character goes to; 80 while a wrap is pending after the last column.
  int Col() const { return col_; }

  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetBlockCursor(bool block) { cursorBlock_ = block; }
  bool CursorBlock() const { return cursorBlock_; }

  // Colour numbers keep their low four bits.
  void SetColour(int fore, int back);
  int Fore() const { return fore_; }
  int Back() const { return back_; }
  std::uint8_t Attr() const { return static_cast<std::uint8_t>(back_ * 16 + fore_); }

  // Every cell blank in the current colours, cursor to row 1, column 1.
  void Clear();

  // Writes code page bytes at the cursor in the current colours; every byte is a glyph.
  // Writing column 80 leaves the cursor waiting there; the next character wraps. The screen
  // scrolls up only when a character or a line end must go below row 25.
  void Print(std::string_view text);
  // Column 1 of the next row (scrolling from row 25).
  void LineEnd();

  Cell& At(int row, int col) { return cells_[Index(row, col)]; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  const CellGrid& Cells() const { return cells_; }

  // Grows on every change of cells or cursor, so a back end can tell when to redraw.
  std::uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  void ScrollUp();
  // Column 1 of the next row, scrolling from row 25.
  void NextRow();
  void PutChar(std::uint8_t ch);

  CellGrid cells_{};
  int row_ = 1;
  int col_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  bool cursorBlock_ = false;
  int fore_ = 7;
  int back_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace qf
