// Window operations: framed boxes, scrolling a rectangle, and saving a rectangle of the screen
// into a buffer and putting it back. A failed coordinate check does nothing at all.
#pragma once
#include <string>

#include "platform/machine/console.h"

namespace qf {

// Frame characters by position: 1-3 top, 4 left, 5 fill, 6 right, 7-9 bottom. A frame of fewer
// than nine characters gives the single-line frame. fill 0 leaves the interior as it is.
void DrawBox(Console& con, int topRow, int leftCol, int bottomRow, int rightCol, int foreColour, int backColour,
             const std::string& frame, int fill);

// lines >= 0 scrolls the rectangle up (0 blanks it); the uncovered rows are blanks of colour
// byte (fillColour mod 8) x 16. lines < 0 scrolls down and takes fillColour whole as the colour
// byte. Reversed corners are exchanged in the caller's variables.
void ScrollRect(Console& con, int& topRow, int& leftCol, int& bottomRow, int& rightCol, int lines, int fillColour);

// Buffer: width - 1, height - 1, the cells (character, colour) row by row, two spaces.
void SaveScreenRect(const Console& con, int topRow, int leftCol, int bottomRow, int rightCol, std::string& buffer);
void RestoreScreenRect(Console& con, int topRow, int leftCol, const std::string& buffer);

}  // namespace qf
