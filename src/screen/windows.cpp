/*
 * Draws frames and moves blocks of cells on the console. DrawBox prints through the cursor and the
 * current colours, while the other functions work on the cells directly and call Touch() once they
 * have changed them. SaveScreenRect and RestoreScreenRect share a format that carries its own
 * size, so restoring needs only a top left corner.
 */
#include "screen/windows.h"

#include <algorithm>
#include <utility>

#include "screen/box_chars.h"

namespace qf {

void DrawBox(Console& con, int topRow, int leftCol, int bottomRow, int rightCol, int foreColour, int backColour,
             const std::string& frameIn, int fill) {
  const std::string& frame = frameIn.size() < 9 ? box::kSingleFrame : frameIn;
  // The box needs at least one interior cell each way: a left side in column 5 needs a right side
  // in column 7 or beyond. Row 1 is refused as a top row.
  if (!(rightCol - 2 >= leftCol && bottomRow - 2 >= topRow && leftCol >= 1 && topRow >= 2 && rightCol <= kScreenCols &&
        bottomRow <= kScreenRows)) {
    return;
  }
  const int width = rightCol - leftCol + 1;
  con.Locate(topRow, leftCol);
  con.SetColour(foreColour, backColour);
  con.Print(frame[0] + std::string(width - 2, frame[1]) + frame[2]);
  con.Locate(bottomRow, leftCol);
  con.Print(frame[6] + std::string(width - 2, frame[7]) + frame[8]);
  for (int row = topRow + 1; row <= bottomRow - 1; ++row) {
    con.Locate(row, leftCol);
    con.Print(std::string(1, frame[3]));
    if (fill != 0) {
      con.Print(std::string(width - 2, frame[4]) + frame[5]);
    } else {
      con.Locate(row, rightCol);
      con.Print(std::string(1, frame[5]));
    }
  }
  // The cursor ends on the first interior cell, and the box's colours stay set for what the caller
  // prints next.
  con.Locate(topRow + 1, leftCol + 1);
}

void ScrollRect(Console& con, int& topRow, int& leftCol, int& bottomRow, int& rightCol, int lines, int fillColour) {
  if (topRow > bottomRow) std::swap(topRow, bottomRow);
  if (leftCol > rightCol) std::swap(leftCol, rightCol);
  if (!(topRow >= 2 && bottomRow <= kScreenRows && leftCol >= 1 && rightCol <= kScreenCols)) return;
  const int height = bottomRow - topRow + 1;
  const bool up = lines >= 0;
  int count = up ? lines : -lines;
  // As the video service does it: a count of 0 or of the whole height or more blanks everything.
  if (count == 0 || count > height) count = height;
  // Adding 8 brings a negative remainder into range: -1 gives 7 and so 112, while 12 gives 4 and
  // so 64.
  const auto attr = static_cast<std::uint8_t>(up ? (fillColour % 8 + 8) % 8 * 16 : fillColour & 0xFF);
  const Cell blank{' ', attr};
  // Rows are copied in place, so the order matters: going up starts at the top and going down at
  // the bottom, which reads each source row before it is overwritten.
  if (up) {
    for (int row = topRow; row <= bottomRow; ++row) {
      for (int col = leftCol; col <= rightCol; ++col) {
        con.At(row, col) = row + count <= bottomRow ? con.At(row + count, col) : blank;
      }
    }
  } else {
    for (int row = bottomRow; row >= topRow; --row) {
      for (int col = leftCol; col <= rightCol; ++col) {
        con.At(row, col) = row - count >= topRow ? con.At(row - count, col) : blank;
      }
    }
  }
  con.Touch();
}

void SaveScreenRect(const Console& con, int topRow, int leftCol, int bottomRow, int rightCol, std::string& buffer) {
  if (!(topRow >= 1 && bottomRow <= kScreenRows && leftCol >= 1 && rightCol <= kScreenCols)) return;
  // Reversed rectangles are refused like a failed check.
  if (topRow > bottomRow || leftCol > rightCol) return;
  const int width = rightCol - leftCol + 1;
  const int height = bottomRow - topRow + 1;
  // Two header bytes, two bytes a cell and two closing spaces: an 80 by 25 block takes 4004 bytes.
  buffer.assign(static_cast<std::size_t>(2 * width * height + 4), ' ');
  buffer[0] = static_cast<char>(width - 1);
  buffer[1] = static_cast<char>(height - 1);
  std::size_t at = 2;
  for (int row = topRow; row <= bottomRow; ++row) {
    for (int col = leftCol; col <= rightCol; ++col) {
      const Cell& cell = con.At(row, col);
      buffer[at++] = static_cast<char>(cell.ch);
      buffer[at++] = static_cast<char>(cell.attr);
    }
  }
}

void RestoreScreenRect(Console& con, int topRow, int leftCol, const std::string& buffer) {
  if (!(topRow >= 1 && topRow <= kScreenRows && leftCol >= 1 && leftCol <= kScreenCols)) return;
  // A buffer left empty by a refused save ends here, so restoring it changes nothing.
  if (buffer.size() < 2) return;
  // The cast keeps sizes above 128 from turning negative where char is signed.
  const int width = static_cast<unsigned char>(buffer[0]) + 1;
  const int height = static_cast<unsigned char>(buffer[1]) + 1;
  // A block that would not fit on the screen, or a buffer too short for its header, is refused.
  if (topRow + height - 1 > kScreenRows || leftCol + width - 1 > kScreenCols) return;
  // The two closing spaces are not required.
  if (buffer.size() < static_cast<std::size_t>(2 + 2 * width * height)) return;
  std::size_t at = 2;
  for (int row = topRow; row < topRow + height; ++row) {
    for (int col = leftCol; col < leftCol + width; ++col) {
      Cell& cell = con.At(row, col);
      cell.ch = static_cast<std::uint8_t>(buffer[at++]);
      cell.attr = static_cast<std::uint8_t>(buffer[at++]);
    }
  }
  con.Touch();
}

}  // namespace qf
