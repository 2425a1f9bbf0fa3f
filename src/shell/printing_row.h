// The main menu's bottom row while printing is on, and after a report: where reports go and what
// the last one came to.
#pragma once
#include <array>
#include <string>

#include "core/program_state.h"
#include "platform/printer/printer.h"

namespace qf {

// "Printed 3 pages to LPT1.PRN", "Sent 3 pages to lp:office", "Printed 42 rows to csv:x.csv";
// for a report stopped midway "Report stopped after 2 pages: LPT1.PRN", or, where nothing of it
// is kept, "Report stopped: nothing added to report.pdf" ("nothing sent to" a queue).
std::string ReportEndText(const Printer& printer, const Printer::ReportEnd& end);

// What the reports of the run came to, for the line after the run: "printed 2 reports, 11 pages,
// to LPT1.PRN" ("sent" to a queue); empty when none was finished.
std::string RunReportsText(const Printer& printer);

// Row 25 of the main menu in the menu's colours: note (what the last report came to) while it is
// not empty, else "Printing to DESTINATION" while printing is on; left as it is otherwise and
// while the diagnostics line has the row.
void ShowPrintingRow(Program& p, const std::string& note);
// Row 25's cells, to put back as they were before a note.
using StatusRowCells = std::array<Cell, kScreenCols>;
StatusRowCells SaveStatusRow(const Console& con);
void RestoreStatusRow(Console& con, const StatusRowCells& cells);

}  // namespace qf
