// The item detail window: every price of one item with its vendor and telephone numbers.
#pragma once
#include "core/program_state.h"

namespace qf {

// Shows item table entry itemNumber (rounded, halves to even) over the whole screen, waits for a
// key and puts the screen back. An item of more than six prices is shown six at a time: PgDn and
// PgUp turn the pages, any other key closes the window.
void ShowItemDetail(Program& p, double itemNumber);

}  // namespace qf
