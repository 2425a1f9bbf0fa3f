// A whole run of the program, however it ends, with the machine shut down after it.
#pragma once
#include <optional>
#include <string>

#include "core/program_state.h"
#include "platform/machine/errors.h"

namespace qf {

struct RunOutcome {
  int status = 0;                     // the exit status
  std::optional<ProgramError> error;  // the fatal error of the program that ended the run
  std::string failure;                // what ended the run badly (the error's text), or empty
};

// Runs the program to its end, then closes the files and the printer and shuts the back end
// down. An ending signal that arrived wins over the error of a call it cut short.
RunOutcome RunProgram(Program& p);

}  // namespace qf
