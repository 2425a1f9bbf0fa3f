// Building a data directory from its readable source.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qf::data_tool {

// File name and bytes, in the order the files are written.
using FileSet = std::vector<std::pair<std::string, std::string>>;

// Every file of a data directory, made from the source folder; a fault in the source is a
// ToolError naming the file, the line and, where there is one, the column.
FileSet BuildDataFiles(const std::filesystem::path& source);

}  // namespace qf::data_tool
