/*
 * Finds the moment a report is dated by, from the environment if usable and otherwise from the
 * clock, and formats its day.
 */
#include "platform/printer/report_date.h"

#include <cerrno>
#include <cstdlib>

namespace qf {

std::tm ReportTime() {
  std::tm when{};
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    const auto t = static_cast<std::time_t>(seconds);
    // Values such as "12x" or "-1", or one out of range, fall through to the clock.
    if (errno == 0 && *end == '\0' && seconds >= 0 && ::gmtime_r(&t, &when) != nullptr) return when;
  }
  const std::time_t now = std::time(nullptr);
  ::localtime_r(&now, &when);
  return when;
}

std::string ReportDate() {
  const std::tm when = ReportTime();
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &when) == 0) return {};
  return text;
}

}  // namespace qf
