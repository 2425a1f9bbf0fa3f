// Writing a whole folder of files so that it is never seen half-written.
#pragma once
#include <filesystem>

#include "build.h"

namespace qf::data_tool {

// Writes the files into a new folder beside dir and renames it into place. An existing dir is
// replaced: files of other names in it (a printer capture, notes) are moved into the new
// folder, and only the files of the set's names are removed with the old one. A dir holding a
// folder of its own is refused. The folder keeps its mode, group and, when run as root, owner;
// a new one follows the umask. Failure is a ToolError and leaves dir as it was.
void ReplaceDirectory(const std::filesystem::path& dir, const FileSet& files);

}  // namespace qf::data_tool
