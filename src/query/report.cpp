// Stand-in until printing lands.
#include "query/report.h"

namespace qf {
void PrintReportHeader(Program&) {}
void PrintReportItem(Program&, std::string&, int&) {}
void EndReportPage(Program&) {}
void EndReport(Program&) {}
}  // namespace qf
