// A PDF file as the printer's destination: every report the run finished, in order, each from a
// new page, one page per paper page, in the condensed pitch on Letter or A4; each page has a
// footer with the report's category, its page of the report and the day, and each report a
// bookmark.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/paper_size.h"
#include "platform/printer/printer_destination.h"

namespace qf {

inline constexpr int kPdfLinesPerPage = 56;

// The reports' lines wait in a temporary file; when a report finishes, the document of every
// report so far is drawn into a file beside path that then takes its place. A report that is
// dropped adds nothing.
std::unique_ptr<PrinterDestination> MakePdfDestination(std::string path, PaperSize paper);

}  // namespace qf
