// The price list of the chosen category: sample page, search, paging, choosing an item.
#pragma once
#include "core/program_state.h"

namespace qf {

// Runs until the user leaves the list (Esc), or right after a printed report.
void ShowPriceList(Program& p);

}  // namespace qf
