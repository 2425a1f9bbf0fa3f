// The item table: filling it from kept list lines, and reading it by entry number, safely for
// any number.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "core/text.h"

namespace qf {

// Entry n of the table; a number outside 1 to 800 reads as an empty entry.
inline const std::string& ItemTableEntry(const Program& p, std::int64_t n) {
  static const std::string kEmpty(kItemEntryWidth, ' ');
  if (n < 1 || n > kItemTableSize) return kEmpty;
  return p.itemTable[static_cast<std::size_t>(n)];
}

// A slot counts as empty when it is all blanks or begins with NUL.
inline bool IsEmptyEntry(const std::string& entry) {
  return IsBlank(entry) || entry[0] == '\0';
}

// Unpacks a kept list line into an item table entry, keeps it as entry number when the table
// has room, and returns it.
std::string KeepInItemTable(Program& p, std::string line, int number);

}  // namespace qf
