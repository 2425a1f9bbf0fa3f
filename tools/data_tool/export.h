// Turning a data directory back into its readable source.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qf::data_tool {

struct ExportReport {
  // What the source could not keep, one line each; none for a directory that build wrote.
  std::vector<std::string> notes;
  // The directory has defects (those check reports), or its exported source does not build.
  bool defective = false;
};

// Writes the source of dir into the source folder. Where the folder already holds a file of the
// source's names with other content (an edit), nothing is written and the ToolError names the
// files, unless force is given.
ExportReport ExportDataDirectory(const std::filesystem::path& dir, const std::filesystem::path& source,
                                 bool force = false);

}  // namespace qf::data_tool
