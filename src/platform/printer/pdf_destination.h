// A PDF file as the printer's destination: each finished report becomes one PDF, one page per
// paper page, in the condensed pitch on Letter or A4.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/paper_size.h"
#include "platform/printer/printer_destination.h"

namespace qf {

inline constexpr int kPdfLinesPerPage = 56;

// Pages are written to a temporary file beside path as they end, and the file is renamed to
// path when the report finishes; a report that is dropped leaves nothing.
std::unique_ptr<PrinterDestination> MakePdfDestination(std::string path, PaperSize paper);

}  // namespace qf
