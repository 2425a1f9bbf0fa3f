/*
 * Builds the texts that say where reports go and what they came to, and puts such a text on the
 * menu's bottom row. The text functions only read the printer's state and return a string;
 * ShowPrintingRow picks a text and draws it through ShowInColours. SaveStatusRow and
 * RestoreStatusRow go around such a drawing, so that the earlier cells can come back.
 */
#include "shell/printing_row.h"

#include "core/console_helpers.h"

namespace qf {
namespace {

std::string Counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The unit follows the printer, and zero takes the plural: 1 row, 42 rows, 0 pages.
std::string Amount(const Printer& printer, std::uint64_t count) {
  return printer.CountsRows() ? Counted(count, "row", "rows") : Counted(count, "page", "pages");
}

}  // namespace

std::string ReportEndText(const Printer& printer, const Printer::ReportEnd& end) {
  const std::string& destination = printer.Destination();
  if (end.finished) return (printer.IsQueue() ? "Sent " : "Printed ") + Amount(printer, end.count) + " to " + destination;
  if (printer.IsPdf()) return "Report stopped: nothing added to " + std::string(printer.Target());
  if (printer.IsQueue()) return "Report stopped: nothing sent to " + destination;
  return "Report stopped after " + Amount(printer, end.count) + ": " + destination;
}

std::string RunReportsText(const Printer& printer) {
  if (printer.ReportsFinished() == 0) return {};
  return std::string(printer.IsQueue() ? "sent " : "printed ") + Counted(printer.ReportsFinished(), "report", "reports") +
         ", " + Amount(printer, printer.FinishedCount()) + ", to " + printer.Destination();
}

namespace {

void ShowInColours(Program& p, const std::string& text, int fore, int back) {
  Console& con = p.m.console;
  // The console's colours are put back afterwards because later printing uses whatever colours are
  // current.
  const int wasFore = con.Fore();
  const int wasBack = con.Back();
  con.SetColour(fore, back);
  ShowStatusMessage(p, text);
  con.SetColour(wasFore, wasBack);
}

}  // namespace

void ShowPrintingRow(Program& p, const std::string& note) {
  if (p.diagnosticsOn) return;
  const std::string text = !note.empty() ? note : p.printerOn ? "Printing to " + p.m.printer.Destination() : "";
  if (!text.empty()) ShowInColours(p, text, p.colours[MenuFore], p.colours[MenuBack]);
}

StatusRowCells SaveStatusRow(const Console& con) {
  StatusRowCells cells;
  // Screen columns count from 1 and array places from 0, so column 80 goes to place 79. Each cell
  // carries its colours as well as its character.
  for (int col = 1; col <= kScreenCols; ++col) cells[static_cast<std::size_t>(col - 1)] = con.At(kScreenRows, col);
  return cells;
}

void RestoreStatusRow(Console& con, const StatusRowCells& cells) {
  for (int col = 1; col <= kScreenCols; ++col) con.At(kScreenRows, col) = cells[static_cast<std::size_t>(col - 1)];
  con.Touch();
}

}  // namespace qf
