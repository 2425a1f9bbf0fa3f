// When a report is made, for the dates printed pages carry: now in local time, or, when
// SOURCE_DATE_EPOCH holds a number of seconds, that moment in UTC, so that builds and tests repeat.
#pragma once
#include <ctime>
#include <string>

namespace qf {

std::tm ReportTime();
// The day, "2027-01-02".
std::string ReportDate();

}  // namespace qf
