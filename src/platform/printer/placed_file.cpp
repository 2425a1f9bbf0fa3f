/*
 * Makes a file in the target's folder and renames it over the target once it is written and
 * synced. Open picks an unnamed file or, where the file system has none, a hidden name; Place
 * gives an unnamed one its hidden name just before the rename. While a hidden name exists, named_
 * holds it and an ending action is registered to unlink it. A failed Place ends in Drop, so
 * writing again needs a new Open.
 */
#include "platform/printer/placed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/signals/ending_actions.h"

namespace qf {

namespace {

constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
constexpr int kNameTries = 100;

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The longest name the folder's file system takes.
std::size_t LongestName(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

std::string RandomSuffix() {
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
  std::string suffix(kSuffixLength, ' ');
  for (char& c : suffix) c = kSuffixLetters[pick(random)];
  return suffix;
}

// Whether the file system of the folder cannot make a file without a name.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

std::string UnreplaceableReason(const std::string& path) {
  struct stat status {};
  // A path that cannot be examined, such as one that does not exist yet, gives no reason here.
  if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
  return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

std::string HiddenNameBeside(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string folder = FolderOf(path);
  std::string name = target.filename().string();
  // With a limit of 255 bytes, 247 are left for the name: 1 + 247 + 1 + 6 = 255.
  const std::size_t room = LongestName(folder) - 2 - kSuffixLength;  // the dots
  if (name.size() > room) name.resize(room);
  return (target.parent_path() / ("." + name + "." + RandomSuffix())).string();
}

bool PlacedFile::CanMake(std::string& reason) const {
  const std::string folder = FolderOf(path_);
  const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe >= 0) {
    ::close(probe);
    return true;
  }
  // Making a named file needs write and search permission on the folder. If access fails, errno is
  // its own by now, and reason reports that.
  if (NoUnnamedFiles(errno) && ::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool PlacedFile::Open(std::string& reason) {
  Drop();
  const std::string folder = FolderOf(path_);
  // The finished file gets the mode any new file of the user would.
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return true;
  if (!NoUnnamedFiles(errno)) {
    reason = std::strerror(errno);
    return false;
  }
  for (int attempt = 0; attempt < kNameTries && fd_ < 0; ++attempt) {
    const std::string name = HiddenNameBeside(path_);
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) Name(name);
    // Only a name already taken is worth another random suffix; other errors end the tries.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) reason = std::strerror(errno);
  return fd_ >= 0;
}

bool PlacedFile::Place(std::string& reason) {
  // The contents must reach the disk before the rename, or a crash could leave path naming an
  // incomplete file.
  if (::fsync(fd_) != 0) {
    reason = std::strerror(errno);
    Drop();
    return false;
  }
  // Checked again because path may have changed since CanMake, and rename would replace a FIFO or
  // device without an error.
  if (reason = UnreplaceableReason(path_); !reason.empty()) {
    Drop();
    return false;
  }
  // A file without a name gets a hidden one first: linking cannot replace the path, renaming can.
  const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
  // Skipped when Open already gave the file a hidden name.
  for (int attempt = 0; attempt < kNameTries && named_.empty(); ++attempt) {
    const std::string name = HiddenNameBeside(path_);
    // The /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the open file
    // itself.
    if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Name(name);
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (named_.empty() || ::rename(named_.c_str(), path_.c_str()) != 0) {
    reason = std::strerror(errno);
    Drop();
    return false;
  }
  Unname();
  ::close(fd_);
  fd_ = -1;
  return true;
}

void PlacedFile::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Unlinked while the ending action is still registered, so a signal in between still finds the
  // name to remove.
  if (!named_.empty()) ::unlink(named_.c_str());
  Unname();
}

void PlacedFile::Name(const std::string& name) {
  // Set before registering, since Unlink reads named_ as soon as a signal runs it; Unname goes in
  // the reverse order.
  named_ = name;
  RegisterEndingAction(Unlink, this);
}

void PlacedFile::Unname() {
  UnregisterEndingAction(Unlink, this);
  named_.clear();
}

void PlacedFile::Unlink(void* file) { ::unlink(static_cast<PlacedFile*>(file)->named_.c_str()); }

}  // namespace qf
