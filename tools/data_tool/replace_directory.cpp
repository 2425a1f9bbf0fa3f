#include "replace_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "tool_error.h"

namespace fs = std::filesystem;

namespace qf::data_tool {

namespace {

std::string SystemError(const fs::path& path, int error) { return path.string() + ": " + std::strerror(error); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  // O_EXCL makes a name that already exists an error, so no file is overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw ToolError(SystemError(path, errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so done moves on by what was taken and the loop
    // offers the rest. An interrupted call is simply repeated.
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // Saved first because close may change errno.
      const int error = errno;
      ::close(fd);
      throw ToolError(SystemError(path, error));
    }
    done += static_cast<std::size_t>(put);
  }
  // A delayed write error may show only here, so these results count as much as those of write.
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw ToolError(SystemError(path, errno));
}

fs::path NewFolderBeside(const fs::path& dir, const char* purpose) {
  // For a folder "data" and ".new-" the pattern is ".data.new-XXXXXX". mkdtemp overwrites the X's
  // in place, hence the modifiable string.
  std::string pattern = (dir.parent_path() / ("." + dir.filename().string() + purpose + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw ToolError(SystemError(dir.parent_path(), errno));
  return pattern;
}

// The names in dir that the file set does not have; a folder in it is refused.
std::vector<fs::path> OtherEntries(const fs::path& dir, const std::set<std::string>& names) {
  std::vector<fs::path> others;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    // A link to a folder passes, since renaming it later moves just the link.
    if (it->is_directory() && !it->is_symlink()) {
      throw ToolError(dir.string() + ": holds the folder " + it->path().filename().string() +
                      "; only a folder of data files is replaced");
    }
    if (!names.contains(it->path().filename().string())) others.push_back(it->path().filename());
  }
  if (error) throw ToolError(dir.string() + ": " + error.message());
  return others;
}

}  // namespace

void ReplaceDirectory(const fs::path& target, const FileSet& files) {
  const fs::path dir = fs::absolute(target).lexically_normal();
  const fs::path clean = dir.has_filename() ? dir : dir.parent_path();
  std::error_code error;
  const bool exists = fs::exists(fs::symlink_status(clean, error));
  if (exists && !fs::is_directory(fs::symlink_status(clean, error))) {
    throw ToolError(clean.string() + ": exists and is not a folder");
  }
  std::set<std::string> names;
  for (const auto& [name, bytes] : files) names.insert(name);
  const std::vector<fs::path> others = exists ? OtherEntries(clean, names) : std::vector<fs::path>{};

  // The replaced folder's owner (when we may give it), group, mode and set-group-ID bit stay, so
  // that it is the same folder to those who share it; a new folder follows the umask.
  struct stat before {};
  if (exists && ::stat(clean.c_str(), &before) != 0) throw ToolError(SystemError(clean, errno));
  const fs::path fresh = NewFolderBeside(clean, ".new-");
  mode_t mode = 0;
  if (exists) {
    // As far as we may: the group only, unless root.
    [[maybe_unused]] const int owned =
        ::chown(fresh.c_str(), ::geteuid() == 0 ? before.st_uid : static_cast<uid_t>(-1), before.st_gid);
    mode = before.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0777 & ~mask;
  }
  try {
    // Writable while the files go in; the group's set-group-ID bit already gives them its group.
    if (::chmod(fresh.c_str(), mode | S_IRWXU) != 0) throw ToolError(SystemError(fresh, errno));
    for (const auto& [name, bytes] : files) WriteFile(fresh / name, bytes);
  } catch (...) {
    ::chmod(fresh.c_str(), S_IRWXU);
    fs::remove_all(fresh, error);
    throw;
  }
  if (!exists) {
    if (::rename(fresh.c_str(), clean.c_str()) != 0) {
      const int e = errno;
      fs::remove_all(fresh, error);
      throw ToolError(SystemError(clean, e));
    }
    if (::chmod(clean.c_str(), mode) != 0) throw ToolError(SystemError(clean, errno));
    return;
  }
  // Old folder aside, new one in its place, then the other files moved across.
  // Renaming onto the empty placeholder keeps its name ours.
  const fs::path old = NewFolderBeside(clean, ".old-");
  if (::rename(clean.c_str(), old.c_str()) != 0) {
    const int e = errno;
    fs::remove_all(fresh, error);
    throw ToolError(SystemError(clean, e));
  }
  ::chmod(old.c_str(), S_IRWXU);  // its entries are moved out and removed, whatever its mode was
  if (::rename(fresh.c_str(), clean.c_str()) != 0) {
    const int e = errno;
    ::chmod(old.c_str(), before.st_mode & 07777);
    ::rename(old.c_str(), clean.c_str());
    fs::remove_all(fresh, error);
    throw ToolError(SystemError(clean, e));
  }
  for (const auto& name : others) {
    if (::rename((old / name).c_str(), (clean / name).c_str()) != 0) {
      throw ToolError(SystemError(old / name, errno) + " (left in " + old.string() + ")");
    }
  }
  if (::chmod(clean.c_str(), mode) != 0) throw ToolError(SystemError(clean, errno));
  for (const auto& name : names) fs::remove(old / name, error);
  if (::rmdir(old.c_str()) != 0) throw ToolError(SystemError(old, errno));
}

}  // namespace qf::data_tool
