// The printed report of a search: header, one line per price of each item, page ends.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "query/item_scan.h"

namespace qf {

inline constexpr int kReportPageLines = 52;

// "Reporting on selections: " and the terms in 14-column print zones, or "Reporting on all."
std::string ReportHeaderLine(const std::array<std::string, 4>& searchTerms);

// The report's start (its category and terms) for the printer, then the header line and a line end.
void PrintReportHeader(Program& p);
// The price column of a report line: the price text read as a number, in the form "#####.##".
void AppendPriceField(std::string& line, std::string_view priceText);

// Prints the header and every kept line from itemCount + 1 on, keeping them in the item table,
// in pages, and finishes the report at the end of the list file. False when no line was kept.
bool PrintReport(Program& p, KeptLines& lines, int& itemCount);

// Unpacks the item entry and prints the item, a line per offer, then hands it to the printer as
// data (with its number on the price list); raises pageLineCount by one per line after its first.
// lines is where its lines are put together.
void PrintReportItem(Program& p, const std::string& entry, int itemNumber, int& pageLineCount, PrintedLines& lines);
// The form feed between pages.
void EndReportPage(Program& p);
// The scan reached the end of the list file: the report is finished and handed to the printer
// (a print queue gets it as one job, titled after the header line).
void EndReport(Program& p);

}  // namespace qf
