/*
 * Keeps the cell grid and the cursor, and scrolls as text is written. Changes to cells or cursor
 * position end in one Touch per public call, however many characters are printed.
 */
#include "platform/machine/console.h"

#include <algorithm>

namespace qf {

Console::Console() { Clear(); }

void Console::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  wrapPending_ = false;
  Touch();
}

void Console::SetColour(int fore, int back) {
  fore_ = fore & 15;
  back_ = back & 15;
}

void Console::Clear() {
  cells_.fill(Cell{' ', Attr()});
  row_ = 1;
  col_ = 1;
  wrapPending_ = false;
  Touch();
}

void Console::ScrollUp() {
  // Rows 2 to 25 move up one; copying forwards is right because the target lies before the source.
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenCols, cells_.end(), Cell{' ', Attr()});
}

void Console::NextRow() {
  // Dropping the pending wrap makes a line end after 80 characters move down one row, not two.
  wrapPending_ = false;
  col_ = 1;
  if (row_ == kScreenRows) {
    ScrollUp();
  } else {
    ++row_;
  }
}

void Console::PutChar(std::uint8_t ch) {
  if (wrapPending_) NextRow();
  cells_[Index(row_, col_)] = Cell{ch, Attr()};
  if (col_ == kScreenCols) {
    wrapPending_ = true;
  } else {
    ++col_;
  }
}

void Console::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
  Touch();
}

void Console::LineEnd() {
  NextRow();
  Touch();
}

}  // namespace qf
