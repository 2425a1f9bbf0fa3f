// The function-key labels that a screen shows on its key line ("F1=HELP   F2=MENU ..."), read
// from the cells, so that a click on one can act as its key.
#pragma once

#include "platform/machine/console.h"

namespace qf {

// The function key (1 to 5, or 10) whose label on the given row covers the 1-based column, or
// 0. A label runs from its "F" up to two blanks in a row, the next label or the row's end.
int FunctionKeyLabelAt(const Console& console, int row, int col);

}  // namespace qf
