// How a PC colour byte looks on a terminal: a colour pair and attributes.
#pragma once
#include <cstdint>

namespace qf {

// Sixteen: all PC colours. Eight: bright foregrounds as bold, backgrounds without the bright bit.
// None: no colour (too few colours or pairs, or monochrome wanted): attributes only.
enum class ColourDepth { None, Eight, Sixteen };

ColourDepth DepthFor(int colours, int pairs);

struct CellLook {
  int pair = 0;
  int fore = 7;  // terminal colour numbers for the pair
  int back = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

// Light grey on black is pair 0, which the curses library keeps as white on black.
CellLook LookOf(std::uint8_t attr, ColourDepth depth);

}  // namespace qf
