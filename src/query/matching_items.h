// What a search shows: the next page of the price list, or, with printed output on (and the
// sample pass off), a report of every remaining match.
#pragma once
#include "core/program_state.h"
#include "query/item_scan.h"

namespace qf {

// Reads on in the list file from where the last scan stopped and keeps the matching lines in
// the item table from itemCount + 1, shown twenty to a page or printed. The table keeps the
// first 800 entries; a report prints every match. Says so when nothing matched.
void LoadMatchingItems(Program& p, int& itemCount);
// The same over any source of kept lines.
void LoadMatchingItems(Program& p, KeptLines& lines, int& itemCount);

}  // namespace qf
