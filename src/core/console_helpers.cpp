/*
 * Shows messages on the bottom row and runs the key wait that keeps the diagnostics there current.
 * While no key has come, the wait redraws the figures if they are on, then idles and tries again.
 * Far and StrgSeg are fixed budgets less the text the program holds at that moment. The
 * diagnosticsOn flag lives in the program state, so it carries over from one wait to the next.
 */
#include "core/console_helpers.h"

#include <string>

#include "core/text.h"
#include "platform/text/number_text.h"

namespace qf {

void ShowStatusMessage(Program& p, std::string_view message) {
  Console& con = p.m.console;
  const int row = con.Row();
  const int col = con.Col();
  con.Locate(kScreenRows, 1);
  message = TrimTrailingBlanks(message);
  // Ten characters give a margin of 34 and a line of 34+10+35 = 79; eleven give 33.5, rounded to
  // 34, and a line of 80. From 78 characters on there is no margin.
  const double margin = (78.0 - static_cast<double>(message.size())) / 2.0;
  if (margin > 0) {
    const auto n = static_cast<std::size_t>(RoundHalfEven(margin));
    std::string line(n, ' ');
    line += message;
    line.append(n + 1, ' ');
    con.Print(line);
  } else {
    con.Print(message.substr(0, kScreenCols));
  }
  con.Locate(row, col);
}

namespace {

// Notional sizes of the old machine's memory, so that the figures read as they did.
constexpr long kFarHeapBytes = 262144;
constexpr long kStringSpaceBytes = 65535;

long StringBytes(const Program& p) {
  long total = static_cast<long>(p.dataFileName.size() + p.recallText.size());
  for (const auto& term : p.searchTerms) total += static_cast<long>(term.size());
  return total;
}

long TableBytes(const Program& p) {
  long total = static_cast<long>(p.orderInfoScreen.size());
  for (const auto& entry : p.itemTable) total += static_cast<long>(entry.size());
  return total;
}

}  // namespace

std::string DiagnosticsLine(const Program& p) {
  if (const std::string& reason = p.m.printer.NotReadyReason(); !reason.empty()) return reason;
  return "Far=" + std::to_string(kFarHeapBytes - TableBytes(p)) + " Stk=" + std::to_string(p.stack.Reserve()) +
         " StrgSeg=" + std::to_string(kStringSpaceBytes - StringBytes(p)) + " ExpMem=0";
}

KeyString WaitKey(Program& p) {
  KeyString key;
  for (;;) {
    key = p.m.ReadKey();
    if (!key.empty()) break;
    if (p.diagnosticsOn) ShowStatusMessage(p, DiagnosticsLine(p));
    p.m.console.ShowCursor(p.cursorWhileWaiting);
    // With the diagnostics line on, wake every clock tick to keep its figures live.
    p.m.IdleForKey(p.diagnosticsOn ? 1.0 / kTicksPerSecond : -1.0);
  }
  // A pasted "~" is a character of the paste.
  if (key == "~" && !p.m.keyboard.TookPaste()) {
    // The "~" is still returned after the switch, so callers see it as a key.
    if (p.diagnosticsOn) {
      p.diagnosticsOn = false;
    } else {
      p.diagnosticsOn = true;
      ShowStatusMessage(p, "Diags on");
      p.m.Bell();
    }
  }
  return key;
}

void FlushKeyboard(Program& p) {
  p.m.backend.DropHeldKeys();
  // Empty reads are ignored, so the count bounds the loop.
  for (int i = 0; i < 20; ++i) (void)p.m.ReadKey();
}

}  // namespace qf
