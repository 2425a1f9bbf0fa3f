// A PC console font in the PSF1 form that Linux consoles use: 256 glyphs 8 pixels wide, glyph n
// drawing code page 437 character n.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qf::screenshot {

struct ConsoleFont {
  static constexpr int kWidth = 8;
  static constexpr int kGlyphs = 256;
  int height = 0;
  std::vector<std::uint8_t> rows;  // height bytes per glyph, leftmost pixel in the top bit

  bool Lit(std::uint8_t glyph, int row, int column) const {
    return (rows[static_cast<std::size_t>(glyph * height + row)] >> (kWidth - 1 - column)) & 1;
  }
};

// Reads a PSF1 file, gzip-compressed or not; nullopt with the reason in error.
std::optional<ConsoleFont> LoadConsoleFont(const std::string& path, std::string& error);

}  // namespace qf::screenshot
