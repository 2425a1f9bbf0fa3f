// The program's entry point: start-up, then the main loop for the rest of the run.
#pragma once
#include "core/program_state.h"

namespace qf {

// Never returns normally: it ends by ExitToSystem (F10), or by an error or the end of a run.
void StartProgram(Program& p);

}  // namespace qf
