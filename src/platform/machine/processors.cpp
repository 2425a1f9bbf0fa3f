#include "platform/machine/processors.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace qf {

namespace {

// The processors the quota of the control group ("QUOTA PERIOD" or "max PERIOD") allows, or 0
// when it sets none.
int QuotaProcessors() {
  std::ifstream self("/proc/self/cgroup");
  std::string line;
  std::string group;
  while (std::getline(self, line)) {
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  }
  std::ifstream limit("/sys/fs/cgroup" + group + "/cpu.max");
  std::string quota;
  double period = 0;
  if (!(limit >> quota >> period) || quota == "max" || period <= 0) return 0;
  std::istringstream number(quota);
  double microseconds = 0;
  if (!(number >> microseconds) || microseconds <= 0) return 0;
  return static_cast<int>(std::max(1.0, std::ceil(microseconds / period)));
}

}  // namespace

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  if (const int quota = QuotaProcessors(); quota > 0) processors = std::min(processors, quota);
  return std::max(1, processors);
}

}  // namespace qf
