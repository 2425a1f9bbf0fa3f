#include "shell/start_program.h"

#include "core/console_helpers.h"
#include "core/data_directory.h"
#include "core/jumps.h"
#include "screen/colour_file.h"
#include "screen/context_help.h"
#include "screen/screen_file.h"
#include "shell/function_keys.h"
#include "shell/main_loop.h"

namespace qf {

namespace {

// From the reserved stack to the end of the help introduction.
void StartUp(Program& p) {
  StackCharge charge(p.stack, 200);
  p.m.keyboard.DisarmAll();
  // The item table and the search terms are created by Program::Reset.
  ArmOrderInfoKey(p);
  LoadColourScheme(p);
  p.m.console.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  ShowScreenFile(p, std::string(kWelcomeScreenFile));
  ShowStatusMessage(p, "Press any key to continue.");
  (void)WaitKey(p);
  ShowHelpIntro(p);
}

}  // namespace

void StartProgram(Program& p) {
  for (;;) {
    try {
      StartUp(p);
      MainLoop(p);
    } catch (const RestartProgram&) {
      p.m.files.CloseAll();
      p.m.printer.Close();
      p.m.keyboard.DisarmAll();
      p.Reset();
    }
  }
}

}  // namespace qf
