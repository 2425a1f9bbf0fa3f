#include "shell/printer_command.h"

#include <string>

#include "core/console_helpers.h"
#include "core/printer_output.h"
#include "core/tones.h"
#include "platform/printer/condensed_print.h"

namespace qf {

namespace {

constexpr int kCommandStackBytes = 150;

// 80 blanks on row 25 in the normal colours.
void ClearStatusRow(Program& p) {
  p.m.console.Locate(kScreenRows, 1);
  p.m.console.Print(std::string(kScreenCols, ' '));
}

// Waits for one key under a prompt on row 25 that the wait then clears.
KeyString Prompt(Program& p, int col, std::string_view text) {
  Console& con = p.m.console;
  con.SetColour(p.colours[FrameFore], 0);
  con.Locate(kScreenRows, col);
  con.Print(text);
  con.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  KeyString key = WaitKey(p);
  ClearStatusRow(p);
  return key;
}

// The line width and condensed print, until the printer takes it. The printer is asked again
// after every key; F2 and F10 are the ways out.
void StartPrinter(Program& p) {
  Printer& printer = p.m.printer;
  printer.Close();
  printer.Open();
  printer.SetWidth(kCondensedColumns);
  RetryUntilSent(p, printer.StartCondensed());
}

}  // namespace

void PrinterCommand(Program& p) {
  StackCharge charge(p.stack, kCommandStackBytes);
  Console& con = p.m.console;
  for (;;) {
    p.helpContext = kHelpPrinterPrompt;
    const int row = con.Row();
    const int col = con.Col();
    if (p.printerOn) {
      (void)Prompt(p, 8, "Printer output will now be discontinued. Press any key to continue.");
      p.printerOn = false;
      p.m.printer.Close();
      con.Locate(row, col);
      return;
    }
    const KeyString key = Prompt(p, 1, "Output will be directed to your printer. F1=Help  ESC=cancel  Enter to proceed.");
    if (KeyCode(key) == kEsc) {
      Sound(p, kLongTone);
      con.Locate(row, col);
      return;
    }
    if (KeyCode(key) == kEnter) {
      Sound(p, kLongTone);
      p.printerOn = true;
      StartPrinter(p);
      con.Locate(row, col);
      return;
    }
    // Any other key: the prompt again.
  }
}

}  // namespace qf
