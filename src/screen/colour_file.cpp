/*
 * Builds the fixed scheme that LoadColourScheme uses on a display without colour.
 */
#include "platform/text/number_text.h"
#include "screen/colour_file.h"

namespace qf {

ColourScheme MonochromeScheme() {
  static constexpr int kValues[kColourSlots] = {7, 0, 7, 0, 7, 7, 7, 0, 0, 7, 0, 7, 14, 14, 0, 0, 7, 0, 7, 14, 0};
  ColourScheme scheme;
  // Slots count from 1, so slot 0 stays 0.
  for (int i = 0; i < kColourSlots; ++i) scheme.slots[i + 1] = kValues[i];
  return scheme;
}

}  // namespace qf
