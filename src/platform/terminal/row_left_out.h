// Which of the screen's 25 rows a window of 24 rows does without.
#pragma once

#include "platform/machine/console.h"

namespace qf {

// The row to leave out of the next drawing, given the one left out so far (0: none yet). The row
// left out so far stays while it is still blank in one colour and the cursor is not on it; else a
// row blank in one colour (row 25, row 2, then from the bottom up); else row 1, the function-key
// labels, which the help windows list too. Never the cursor's row, so never a row that holds a
// message (rows 2 and 25 go only when blank).
int RowLeftOut(const Console& console, int current);

}  // namespace qf
