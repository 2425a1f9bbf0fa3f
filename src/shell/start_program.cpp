// Stand-in until the shell lands: a small screen that waits for F10.
#include "shell/start_program.h"

#include "shell/console_helpers.h"
#include "shell/jumps.h"

namespace qf {

void StartProgram(Program& p) {
  p.m.keyboard.Arm(10, [] { throw ExitToSystem{}; });
  p.m.console.SetColour(7, 0);
  p.m.console.Clear();
  p.m.console.Locate(12, 30);
  p.m.console.Print("Quillfen stand-in screen");
  ShowStatusMessage(p, "Press F10 to leave.");
  for (;;) (void)WaitKey(p);
}

}  // namespace qf
