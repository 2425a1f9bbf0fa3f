#include "shell/main_loop.h"

#include "core/data_directory.h"
#include "core/jumps.h"
#include "query/price_list.h"
#include "screen/box_chars.h"
#include "screen/windows.h"
#include "shell/function_keys.h"
#include "shell/main_menu.h"

namespace qf {

namespace {


void ClosingStep(Program& p) {
  p.m.files.CloseAll();
  p.m.printer.Close();
  p.printerOn = false;
}

void RunPass(Program& p) {
  StackCharge charge(p.stack, 300);
  p.orderInfoScreen.clear();
  if (p.stack.Reserve() < StackAccount::kReserveNeeded) throw RestartProgram{};
  ArmMainLoopKeys(p);
  p.m.files.Close(kVendorChannel);
  p.m.files.OpenRandom(kVendorChannel, std::string(kVendorFileName), kVendorRecordLength);
  p.vendors.Clear();
  Console& con = p.m.console;
  con.SetColour(7, 0);
  con.Clear();
  con.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  DrawBox(con, 3, 1, 24, kScreenCols, p.colours[FrameFore], 0, box::kSingleFrame, 1);
  try {
    MainMenu(p);
    ShowPriceList(p);
  } catch (const JumpToClosingStep&) {
    // F2: whatever was active is abandoned as it stands.
  }
  ClosingStep(p);
}

}  // namespace

void MainLoop(Program& p) {
  StackCharge charge(p.stack, 100);
  for (;;) {
    try {
      RunPass(p);
    } catch (const JumpToPassTop&) {
      // F1 on the main menu: the menu is drawn afresh by a new pass.
    }
  }
}

}  // namespace qf
