#include "shell/function_keys.h"

#include "core/console_helpers.h"
#include "core/data_directory.h"
#include "core/jumps.h"
#include "core/value_for_scope.h"
#include "screen/context_help.h"
#include "screen/saved_screen.h"
#include "screen/screen_file.h"

namespace qf {

namespace {
constexpr int kHelpKey = 1, kMenuKey = 2, kOrderInfoKey = 5, kExitKey = 10;

void ArmHelpKey(Program& p) {
  p.m.keyboard.Arm(kHelpKey, [&p] { HelpKeyCommand(p); });
}
}  // namespace

void ArmOrderInfoKey(Program& p) {
  p.m.keyboard.Arm(kOrderInfoKey, [&p] { OrderInfoCommand(p); });
}

void ArmMainLoopKeys(Program& p) {
  ArmHelpKey(p);
  p.m.keyboard.Arm(kMenuKey, [&p] { MenuKeyCommand(p); });
  p.m.keyboard.Arm(kExitKey, [&p] { ExitCommand(p); });
}

void HelpKeyCommand(Program& p) {
  StackCharge charge(p.stack, 200);
  // Armed again at once: a second F1 inside the help window gets the bell.
  ArmHelpKey(p);
  ShowContextHelp(p);
  ArmHelpKey(p);
  if (p.helpContext == kHelpMainMenu) throw JumpToPassTop{};
}

void MenuKeyCommand(Program&) { throw JumpToClosingStep{}; }

void OrderInfoCommand(Program& p) {
  StackCharge charge(p.stack, 300);
  Console& con = p.m.console;
  // The buffer stays in the program state, where the diagnostics line counts it.
  SavedScreen saved(p, 1, 1, kScreenRows, kScreenCols, SavedScreen::kCellsOnly, p.orderInfoScreen);
  ShowScreenFile(p, std::string(kOrderScreenFile));
  con.ShowCursor(false);
  ShowStatusMessage(p, "Provider cannot be responsible for any errors or omissions.  Touch enter.");
  {
    const ValueForScope hidden(p.cursorWhileWaiting, false);
    (void)WaitKey(p);
  }
  con.ShowCursor(p.cursorWhileWaiting);
  saved.Restore();
  // A press of F5 during the display runs the command once more from here.
  ArmOrderInfoKey(p);
}

void ExitCommand(Program& p) {
  p.m.console.SetColour(7, 0);
  p.m.console.Clear();
  throw ExitToSystem{};
}

}  // namespace qf
