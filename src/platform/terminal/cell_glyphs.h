// What to draw for a cell byte where the locale cannot show every code page glyph.
#pragma once
#include <cstdint>

namespace qf {

// The letter of the terminal's alternate (line-drawing) character set that stands for the byte,
// or 0 when that set has nothing like it.
char LineDrawingLetter(std::uint8_t byte);

// Where nothing else will do.
inline constexpr char kPlainSubstitute = '?';

}  // namespace qf
