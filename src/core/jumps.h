// The ways back into the main loop. A command throws one of these; the main loop (or the entry
// point) catches it, so every abandoned screen unwinds on the way.
#pragma once

namespace qf {

// F1 on the main menu: a new pass from its top.
struct JumpToPassTop {};
// F2: the closing step of the pass.
struct JumpToClosingStep {};
// F10: the end of the program.
struct ExitToSystem {};
// The stack guard: start-up again from its first step with all state reset.
struct RestartProgram {};

}  // namespace qf
