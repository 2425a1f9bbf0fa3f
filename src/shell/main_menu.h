// The main menu: the function-key line, the framed panel of the five categories and the choice.
#pragma once
#include "core/program_state.h"

namespace qf {

// Returns once a category is chosen: DataFileName names its list file and channel 3 is open on its
// price file. F4 switches printed output on or off.
void MainMenu(Program& p);

}  // namespace qf
