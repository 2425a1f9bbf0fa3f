/*
 * Turns a kept list line into an entry and stores it under its number.
 */
#include "data/item_table.h"

#include "data/unpack.h"

namespace qf {

std::string KeepInItemTable(Program& p, std::string line, int number) {
  UnpackListEntry(p, line);
  // Cut or blank-filled, so that stored entries share one width.
  line.resize(kItemEntryWidth, ' ');
  if (number <= kItemTableSize) p.itemTable[static_cast<std::size_t>(number)] = line;
  return line;
}

}  // namespace qf
