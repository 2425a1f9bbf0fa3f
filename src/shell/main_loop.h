// The main loop: every pass rebuilds the base screen, runs the main menu and the price list of the
// chosen category, and ends by closing every channel.
#pragma once
#include "core/program_state.h"

namespace qf {

// Leaves only by an exception: ExitToSystem (F10), RestartProgram (the stack guard) or an error.
[[noreturn]] void MainLoop(Program& p);

}  // namespace qf
