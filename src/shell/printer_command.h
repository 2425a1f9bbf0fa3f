// F4 on the main menu: switches printed output on or off.
#pragma once
#include "core/program_state.h"

namespace qf {

void PrinterCommand(Program& p);

}  // namespace qf
