// The 21 colour slots every screen takes its colours from.
#pragma once
#include <array>
#include <string_view>

namespace qf {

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

// Enum values index the array directly, so element 0 exists but no slot names it, and the array is
// one longer than kColourSlots. A new slot means raising kColourSlots too: operator[] does no
// range check.
struct ColourScheme {
  std::array<int, kColourSlots + 1> slots{};  // 1 to 21
  int operator[](ColourSlot slot) const { return slots[slot]; }
  int& operator[](ColourSlot slot) { return slots[slot]; }
};

// The value one line of the colour file gives its slot: the number at its start, rounded to the
// nearest whole number (halves to even); no number gives 0.
int ColourLineValue(std::string_view line);

}  // namespace qf
