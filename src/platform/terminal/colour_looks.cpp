#include "platform/terminal/colour_looks.h"

namespace qf {
namespace {

// The terminal colour of a PC colour number 0-15: red and blue change places.
int TerminalColour(int pcColour) {
  const int low = pcColour & 7;
  const int swapped = (low & 2) | ((low & 1) << 2) | ((low & 4) >> 2);
  return swapped | (pcColour & 8);
}

}  // namespace

ColourDepth DepthFor(int colours, int pairs) {
  if (colours >= 16 && pairs >= 256) return ColourDepth::Sixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::Eight;
  return ColourDepth::None;
}

CellLook LookOf(std::uint8_t attr, ColourDepth depth) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  CellLook look;
  if (depth == ColourDepth::None) {
    // As a monochrome adapter shows the bytes: dark on light is reverse video, bright is bold,
    // and foreground 1 on black is underlined.
    look.reverse = (fore & 7) == 0 && (back & 7) != 0;
    look.bold = (fore & 8) != 0;
    look.underline = fore == 1 && (back & 7) == 0;
    return look;
  }
  const int levels = depth == ColourDepth::Sixteen ? 16 : 8;
  const int shownFore = depth == ColourDepth::Sixteen ? fore : (fore & 7);
  const int shownBack = depth == ColourDepth::Sixteen ? back : (back & 7);
  look.bold = depth == ColourDepth::Eight && (fore & 8) != 0;
  look.fore = TerminalColour(shownFore);
  look.back = TerminalColour(shownBack);
  look.pair = (shownFore ^ 7) + levels * shownBack;
  return look;
}

}  // namespace qf
