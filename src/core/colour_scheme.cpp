/*
 * Reads a number from text, held within 16 bits.
 */
#include "core/colour_scheme.h"

#include "platform/text/number_text.h"

namespace qf {

int ColourLineValue(std::string_view line) {
  const auto value = RoundHalfEven(Val(line));
  // Clamped before the cast: 40000 gives 32767.
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int>(value);
}

}  // namespace qf
