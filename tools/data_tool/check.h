// Judging a data directory as the program would read it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "faults.h"

namespace qf::data_tool {

struct CheckReport {
  Faults defects;  // in file order: "FILE:LINE: ..." or "FILE: record N: ...", what is wrong
  int items = 0;                      // lines of the category list files
  int vendors = 0;                    // vendor records that are not blank
};

CheckReport CheckDataDirectory(const std::filesystem::path& dir);

}  // namespace qf::data_tool
