#include "platform/terminal/cell_glyphs.h"

#include <array>

namespace qf {
namespace {

// Double and mixed lines fall back to single lines; shades, blocks, arrows and a few signs to
// their nearest alternate-set glyph.
constexpr std::array<char, 256> MakeTable() {
  std::array<char, 256> t{};
  t[4] = '`';                          // diamond
  t[7] = t[249] = t[250] = '~';        // bullet
  t[16] = t[26] = '+';                 // right arrow
  t[17] = t[27] = ',';                 // left arrow
  t[24] = t[30] = '-';                 // up arrow
  t[25] = t[31] = '.';                 // down arrow
  t[156] = '}';                        // pound sign
  t[176] = t[177] = t[178] = 'a';      // shades
  t[219] = t[254] = '0';               // block
  t[227] = '{';                        // pi
  t[241] = 'g';                        // plus-minus
  t[242] = 'z';                        // greater or equal
  t[243] = 'y';                        // less or equal
  t[248] = 'f';                        // degree
  t[179] = t[186] = 'x';
  t[196] = t[205] = 'q';
  t[180] = t[181] = t[182] = t[185] = 'u';
  t[183] = t[184] = t[187] = t[191] = 'k';
  t[188] = t[189] = t[190] = t[217] = 'j';
  t[192] = t[200] = t[211] = t[212] = 'm';
  t[201] = t[213] = t[214] = t[218] = 'l';
  t[193] = t[202] = t[207] = t[208] = 'v';
  t[194] = t[203] = t[209] = t[210] = 'w';
  t[195] = t[198] = t[199] = t[204] = 't';
  t[197] = t[206] = t[215] = t[216] = 'n';
  return t;
}

constexpr std::array<char, 256> kLetters = MakeTable();

}  // namespace

char LineDrawingLetter(std::uint8_t byte) { return kLetters[byte]; }

}  // namespace qf
