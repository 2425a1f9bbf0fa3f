/*
 * DrawScreen goes through the cells and then through each cell's lines and pixels, storing one
 * colour number from 0 to 15 per pixel. The character picks the glyph, the colour byte supplies
 * both colours, and the cursor counts as lit pixels. The palette is not consulted while drawing;
 * pixels are indexes into it.
 */
#include "screen_picture.h"

namespace qf::screenshot {

// The position is the colour number: 1 adds blue, 2 green, 4 red and 8 brightness. Number 6 breaks
// the pattern with half the green, which makes brown.
const std::array<Rgb, 16> kPcColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

bool CursorCovers(int y, int fontHeight, bool block) { return block || y == fontHeight - 3 || y == fontHeight - 2; }

Picture DrawScreen(const SnapshotCells& cells, const ConsoleFont& font) {
  Picture picture;
  picture.width = kColumns * ConsoleFont::kWidth;
  picture.height = kRows * font.height;
  picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height));
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto cell = static_cast<std::size_t>(r * kColumns + c);
      const std::uint8_t glyph = cells.characters[cell];
      // Bit 7 of the colour byte is a bright background, as the terminal back end shows it.
      const auto foreground = static_cast<std::uint8_t>(cells.colours[cell] & 15);
      // Colour byte 0x1E gives foreground 14 and background 1.
      const auto background = static_cast<std::uint8_t>(cells.colours[cell] >> 4);
      // The snapshot counts rows and columns from 1, the loops from 0.
      const bool cursorHere = cells.cursorVisible && cells.cursorRow == r + 1 && cells.cursorColumn == c + 1;
      for (int y = 0; y < font.height; ++y) {
        const bool cursorLine = cursorHere && CursorCovers(y, font.height, cells.cursorBlock);
        for (int x = 0; x < ConsoleFont::kWidth; ++x) {
          // Cursor lines take the foreground colour across the full width, hiding the glyph there.
          const bool lit = cursorLine || font.Lit(glyph, y, x);
          const int px = c * ConsoleFont::kWidth + x;
          const int py = r * font.height + y;
          picture.pixels[static_cast<std::size_t>(py * picture.width + px)] = lit ? foreground : background;
        }
      }
    }
  }
  return picture;
}

}  // namespace qf::screenshot
