// The four function keys that work on every screen: F1 help, F2 back to the main menu, F5 order
// information and F10 exit. They run at check points on top of whatever they interrupted.
#pragma once
#include "core/program_state.h"

namespace qf {

// F5, from start-up on.
void ArmOrderInfoKey(Program& p);
// F1, F2 and F10, at the top of every main-loop pass.
void ArmMainLoopKeys(Program& p);

// F1: the help of the current screen; on the main menu it then starts a new pass.
void HelpKeyCommand(Program& p);
// F2: abandons every active screen for the closing step of the main loop.
[[noreturn]] void MenuKeyCommand(Program& p);
// F5: the order-information screen over the current one, put back afterwards.
void OrderInfoCommand(Program& p);
// F10: a cleared light grey screen and the end of the program.
[[noreturn]] void ExitCommand(Program& p);

}  // namespace qf
