// Small fixtures for the shell's and the screens' scenarios: a colour file whose slots all differ,
// short screen and help files, and the keys that reach the main menu.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/scenario.h"

namespace qf::test {

// Slot n's colour, chosen so that a cell's colour byte tells which slots drew it.
inline constexpr int kSlotColour[22] = {0, 7, 1, 11, 0, 3, 13, 15, 4, 0, 2, 14, 5, 12, 10, 0, 0, 7, 1, 6, 9, 8};

inline std::uint8_t ColourByte(int fore, int back) { return static_cast<std::uint8_t>(back * 16 + fore); }
inline std::uint8_t SlotColours(int foreSlot, int backSlot) {
  return ColourByte(kSlotColour[foreSlot], kSlotColour[backSlot]);
}

// Each line followed by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

// "<prefix> 1" to "<prefix> count", each followed by CR LF.
inline std::string NumberedLines(std::string_view prefix, int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) (((text += prefix) += ' ') += std::to_string(n)) += "\r\n";
  return text;
}

inline std::string ColourFile() {
  std::string text;
  for (int slot = 1; slot <= 21; ++slot) text += std::to_string(kSlotColour[slot]) + "\r\n";
  return text + "end of colours\r\n";
}

inline FixtureFiles ShellFixture() {
  return {
      {"zqcolors", ColourFile()},
      {"HelloPUB", Lines({"Welcome to the fixture", "second line"})},
      {"ZQOrdPUB", Lines({"ORDER FIXTURE"})},
      {"ZQMenu", NumberedLines("menu help", 30)},
      {"ZQPrint", NumberedLines("print help", 5)},
  };
}

// The title screen's key, then the help introduction's.
inline constexpr std::string_view kToMainMenu = "xx";
// The same, then the main menu's pause before its hint line.
inline const std::string kToMenuKeys = std::string(kToMainMenu) + "<WAIT 4>";

// The stack reserve that the diagnostics line on row 25 shows, or -1.
inline int StackFigure(const Snapshot& s) {
  const std::string row = Text(s, 25);
  const auto at = row.find("Stk=");
  if (at == std::string::npos) return -1;
  return std::stoi(row.substr(at + 4));
}

}  // namespace qf::test
