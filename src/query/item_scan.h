// The scan of the category list file: which lines a search keeps, and the next page of them.
#pragma once
#include <string_view>

#include "core/program_state.h"

namespace qf {

// Whether the line's description (the text before its first "|", upper-cased) holds every
// search term up to the first empty one. A line without "|" is never kept.
bool ItemMatches(const Program& p, std::string_view line);

// Reads on in the list file from where the last scan stopped, keeps matching lines in the item
// table from itemCount + 1 and shows them (twenty to a page); with printed output on (and the
// sample pass off) prints every remaining match as a report instead. The table keeps the first
// 800 entries; a report prints every match.
void LoadMatchingItems(Program& p, int& itemCount);

}  // namespace qf
