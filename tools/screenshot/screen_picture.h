// A screen drawn as the PC's colour adapter draws it: each cell a glyph of the console font in
// its foreground colour on its background colour, and the cursor over its cell.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "console_font.h"
#include "snapshot_cells.h"

namespace qf::screenshot {

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 16 colours of the PC's text modes, by colour number.
extern const std::array<Rgb, 16> kPcColours;

// Pixels as colour numbers, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Whether the cursor covers line y (from 0) of its cell: every line for the block shape, the two
// lines above the last for the underline, as the colour adapter's default cursor.
bool CursorCovers(int y, int fontHeight, bool block);

Picture DrawScreen(const SnapshotCells& cells, const ConsoleFont& font);

}  // namespace qf::screenshot
