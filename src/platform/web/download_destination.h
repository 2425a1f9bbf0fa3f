// The web page's printer: a report is gathered as UTF-8 text and offered to the user as a file
// when it is complete, so that a report abandoned midway (or a page reloaded) leaves nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_destination.h"

namespace qf {

// The report's title made into a file name of letters, digits, "-" and "_", ending ".txt":
// "Reporting on selections: VGA" gives "Reporting-on-selections-VGA.txt".
std::string ReportFileName(std::string_view title);

std::unique_ptr<PrinterDestination> MakeDownloadDestination();

}  // namespace qf
