// Turning a data directory back into its readable source.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qf::data_tool {

// Writes the source of dir into the source folder and returns what it could not keep, one line
// each; none for a directory that build wrote, whose source builds into the same bytes.
std::vector<std::string> ExportDataDirectory(const std::filesystem::path& dir, const std::filesystem::path& source);

}  // namespace qf::data_tool
