// The colour file's reading rule, the monochrome values, and the loading of the scheme at start-up.
#pragma once
#include <string_view>

#include "core/colour_scheme.h"

namespace qf {

struct Program;

// The values a display without colour gets.
ColourScheme MonochromeScheme();

// Fills the scheme once at start-up: the monochrome values when the display has no colour, else
// the colour file's first 21 lines. A missing or short colour file ends the program.
void LoadColourScheme(Program& p);

}  // namespace qf
