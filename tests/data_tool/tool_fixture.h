// Scratch folders and small data sources for the data tool's tests.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace qf::data_tool::test {

using Files = std::map<std::string, std::string>;

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFiles(const std::filesystem::path& dir, const Files& files);
Files ReadFolder(const std::filesystem::path& dir);
std::string ReadFile(const std::filesystem::path& file);

// The smallest source that builds: two vendors, one item per category, short texts.
Files MinimalSource();

// The sample's readable source in the source tree.
std::filesystem::path SampleSource();

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built quillfen-data with the arguments (each quoted for the shell).
ToolRun RunTool(const std::string& arguments);

}  // namespace qf::data_tool::test
