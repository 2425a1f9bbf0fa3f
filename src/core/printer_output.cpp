#include "core/printer_output.h"

#include "core/console_helpers.h"

namespace qf {

void WaitForPrinter(Program& p) {
  Console& con = p.m.console;
  const int fore = con.Fore();
  const int back = con.Back();
  p.m.Bell();
  con.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  ShowStatusMessage(p, kPrinterNotReadyMessage);
  (void)WaitKey(p);
  ShowStatusMessage(p, "");
  con.SetColour(fore, back);
}

void PrintText(Program& p, std::string_view text, bool lineEnd) {
  RetryUntilSent(p, p.m.printer.Print(text, lineEnd));
  if (!lineEnd) return;
  // Before a check point where something may be due, what was printed is on paper, and a
  // printer that does not take it is not ready here, at this line.
  if (p.m.QuietCheckPoints() == 0) RetryUntilSent(p, p.m.printer.SendHeld());
  p.m.CheckPoint(CheckKind::PrintLine);
}

void PrintLines(Program& p, const PrintedLines& lines) {
  const std::size_t count = lines.Count();
  if (count > 0 && p.m.QuietCheckPoints() >= count && p.m.printer.PrintHeld(lines)) {
    p.m.PassCheckPoints(count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) PrintText(p, lines.Line(i), true);
}

void StartPrintedReport(Program& p, std::string_view category, std::string_view search) {
  RetryUntilSent(p, p.m.printer.StartReport(category, search));
}

void SendPrintedItem(Program& p, const ReportItem& item) { RetryUntilSent(p, p.m.printer.SendItem(item)); }

void EndPrintedPage(Program& p) { RetryUntilSent(p, p.m.printer.EndPage()); }

void FinishPrintedReport(Program& p, std::string_view title) {
  RetryPrinterUntil(p, p.m.printer.FinishReport(title), [&p, title] { return p.m.printer.FinishReport(title); });
}

}  // namespace qf
