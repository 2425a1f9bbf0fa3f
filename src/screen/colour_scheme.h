// The 21 colour slots every screen takes its colours from, and the colour file's reading rule.
#pragma once
#include <array>
#include <string_view>

namespace qf {

struct Program;

enum ColourSlot : int {
  NormalFore = 1,
  NormalBack = 2,
  FrameFore = 3,
  SearchFore = 4,
  SearchBack = 5,
  SearchFrameFore = 6,
  HelpFore = 7,
  HelpBack = 8,
  KeyLineFore = 9,
  KeyLineBack = 10,
  MenuFore = 11,
  MenuBack = 12,
  TitleFore = 13,
  ListFore = 14,
  ListBack = 15,
  UnusedSlot16 = 16,
  UnusedSlot17 = 17,
  InfoFore = 18,
  InfoBack = 19,
  EntryFore = 20,
  EntryBack = 21,
};

inline constexpr int kColourSlots = 21;
inline constexpr const char* kColourFileName = "zqcolors";
// Lines 1-21 give the slots; line 22 must exist and is not read.
inline constexpr int kColourFileLines = 22;

struct ColourScheme {
  std::array<int, kColourSlots + 1> slots{};  // 1 to 21
  int operator[](ColourSlot slot) const { return slots[slot]; }
  int& operator[](ColourSlot slot) { return slots[slot]; }
};

// The values a display without colour gets.
ColourScheme MonochromeScheme();

// The value one line of the colour file gives its slot: the number at its start, rounded to the
// nearest whole number (halves to even); no number gives 0.
int ColourLineValue(std::string_view line);

// Fills the scheme once at start-up: the monochrome values when the display has no colour, else
// the colour file's first 21 lines. A missing or short colour file ends the program.
void LoadColourScheme(Program& p);

}  // namespace qf
