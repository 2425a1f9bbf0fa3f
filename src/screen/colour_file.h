// The colour file's reading rule, the monochrome values, and the loading of the scheme at start-up.
#pragma once
#include <string_view>

#include "core/colour_scheme.h"

namespace qf {

struct Program;

inline constexpr const char* kColourFileName = "zqcolors";
// Lines 1-21 give the slots; line 22 must exist and is not read.
inline constexpr int kColourFileLines = 22;

// The values a display without colour gets.
ColourScheme MonochromeScheme();

// The value one line of the colour file gives its slot: the number at its start, rounded to the
// nearest whole number (halves to even); no number gives 0.
int ColourLineValue(std::string_view line);

// Fills the scheme once at start-up: the monochrome values when the display has no colour, else
// the colour file's first 21 lines. A missing or short colour file ends the program.
void LoadColourScheme(Program& p);

}  // namespace qf
