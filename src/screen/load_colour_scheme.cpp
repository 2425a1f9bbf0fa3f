#include "screen/colour_file.h"
#include "core/data_directory.h"
#include "core/program_state.h"

namespace qf {

void LoadColourScheme(Program& p) {
  StackCharge charge(p.stack, 100);
  if (!p.m.backend.HasColour()) {
    p.colours = MonochromeScheme();
    return;
  }
  Files& files = p.m.files;
  files.Close(kListChannel);
  files.OpenInput(kListChannel, std::string(kColourFileName), Files::kTextFileLimit);
  for (int line = 1; line <= kColourFileLines; ++line) {
    // A file that ends before its last line stops the program here (input past end).
    const std::string text = files.LineInput(kListChannel);
    // Numbers beyond the sixteen console colours keep their low four bits.
    if (line <= kColourSlots) p.colours.slots[line] = ColourLineValue(text) & 15;
  }
  files.Close(kListChannel);
}

}  // namespace qf
