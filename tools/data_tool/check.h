// Judging a data directory as the program would read it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qf::data_tool {

// One line per defect, in file order: the file, the line or record, and what is wrong.
std::vector<std::string> CheckDataDirectory(const std::filesystem::path& dir);

}  // namespace qf::data_tool
