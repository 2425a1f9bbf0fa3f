// Scratch folders and small data sources for the data tool's tests.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "support/temp_folder.h"

namespace qf::data_tool::test {

using Files = std::map<std::string, std::string>;

using ScratchFolder = qf::test::TempFolder;
using qf::test::ReadWholeFile;

void WriteFiles(const std::filesystem::path& dir, const Files& files);
Files ReadFolder(const std::filesystem::path& dir);

// The smallest source that builds: two vendors, one item per category, short texts.
Files MinimalSource();

// The sample's readable source in the source tree.
std::filesystem::path SampleSource();

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built quillfen-data with the arguments (each quoted for the shell); before is shell
// text put in front of the command (a cd, variables, a program that runs it as another user).
ToolRun RunTool(const std::string& arguments, const std::string& before = "");

// A path quoted for the shell.
std::string Quoted(const std::filesystem::path& path);

}  // namespace qf::data_tool::test
