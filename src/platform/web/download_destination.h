// The web page's printer, made by the page's own MakeLibraryDestination (a print queue): a report
// is gathered as UTF-8 text and offered to the user as a file when it is complete, so that a
// report abandoned midway (or a page reloaded) leaves nothing.
#pragma once
#include <string>
#include <string_view>

namespace qf {

// The report's title made into a file name of letters, digits, "-" and "_", ending ".txt":
// "Reporting on selections: VGA" gives "Reporting-on-selections-VGA.txt".
std::string ReportFileName(std::string_view title);

}  // namespace qf
