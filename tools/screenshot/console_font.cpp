/*
 * The font is read through zlib in two steps: a four-byte header, whose last byte is the glyph
 * height, then the 256 glyphs that height calls for. A height of zero stands for failure, so the
 * file is closed in one place before the result is judged.
 */
#include "console_font.h"

#include <zlib.h>

namespace qf::screenshot {

namespace {
constexpr unsigned char kMagic[2] = {0x36, 0x04};
constexpr int kHeaderSize = 4;
}  // namespace

std::optional<ConsoleFont> LoadConsoleFont(const std::string& path, std::string& error) {
  // gzread passes a file that is not compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open the font " + path;
    return std::nullopt;
  }
  unsigned char header[kHeaderSize] = {};
  ConsoleFont font;
  const bool headerRead = gzread(file, header, kHeaderSize) == kHeaderSize;
  if (headerRead && header[0] == kMagic[0] && header[1] == kMagic[1] && header[3] > 0) {
    font.height = header[3];
    // One byte per glyph line: height 16 makes 256 * 16 = 4096 bytes.
    font.rows.resize(static_cast<std::size_t>(ConsoleFont::kGlyphs * font.height));
    const auto size = static_cast<unsigned>(font.rows.size());
    // Too few bytes void the font through its height.
    if (gzread(file, font.rows.data(), size) != static_cast<int>(size)) font.height = 0;
  }
  gzclose(file);
  if (!headerRead || font.height == 0) {
    error = path + " is not a PSF1 console font of 256 glyphs";
    return std::nullopt;
  }
  return font;
}

}  // namespace qf::screenshot
