// Where build may write: a new folder, or an existing data directory that no installed package
// owns. A mistyped DIR must not spread data files through a home folder or a package's files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qf::data_tool {

// Nullopt when build may write dir; else why not, with what to do. A folder of an installed
// package is let pass with force.
std::optional<std::string> RefusedBuildTarget(const std::filesystem::path& dir, bool force);

// The installed packages that own the absolute path, as dpkg knows them; none where dpkg is
// not installed.
std::vector<std::string> OwningPackages(const std::filesystem::path& path);

}  // namespace qf::data_tool
