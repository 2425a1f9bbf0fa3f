#include "platform/terminal/row_left_out.h"

namespace qf {
namespace {

// Cells that show nothing but their background: the blank, NUL and the no-break space.
bool ShowsNothing(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// A blank cell shows only its background: the foregrounds may differ.
bool BlankInOneColour(const Console& console, int row) {
  const int back = console.At(row, 1).attr >> 4;
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell& cell = console.At(row, col);
    if (!ShowsNothing(cell.ch) || cell.attr >> 4 != back) return false;
  }
  return true;
}

}  // namespace

int RowLeftOut(const Console& console, int current) {
  const int cursor = console.Row();
  const auto mayGo = [&](int row) { return row != cursor && BlankInOneColour(console, row); };
  if (current != 0 && mayGo(current)) return current;
  if (mayGo(kScreenRows)) return kScreenRows;
  if (mayGo(2)) return 2;
  for (int row = kScreenRows - 1; row >= 1; --row) {
    if (row != 2 && mayGo(row)) return row;
  }
  if (cursor != 1) return 1;
  // The cursor on the key line of a screen without a blank row: the base frame's bottom edge.
  return kScreenRows - 1;
}

}  // namespace qf
