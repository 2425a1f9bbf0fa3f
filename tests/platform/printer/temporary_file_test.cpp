/*
 * Checks where OpenUnnamedTemporary puts its file: in the folder TMPDIR names, or in /tmp when
 * TMPDIR is unset or empty. The descriptor is traced to its folder through /proc/self/fd, since
 * the file has no name to look up.
 */
#include "platform/printer/temporary_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace qf {
namespace {

namespace fs = std::filesystem;

// Where the descriptor's file lives, as the system shows it.
std::string FileOf(int fd) {
  std::error_code error;
  // A link that can't be read gives an empty string instead of an exception, so the caller's
  // folder check fails.
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

TEST(TemporaryFile, GoesToTmpdirWithoutANameElseToTmp) {
  const test::TempFolder folder("qf-tmpdir");
  struct Case {
    const char* tmpdir;  // null: unset
    std::string folder;
  };
  for (const Case& c : {Case{folder.path().c_str(), folder.path().string()}, Case{nullptr, "/tmp"}, Case{"", "/tmp"}}) {
    SCOPED_TRACE(c.tmpdir == nullptr ? "unset" : c.tmpdir);
    if (c.tmpdir != nullptr) {
      ::setenv("TMPDIR", c.tmpdir, 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    const int fd = OpenUnnamedTemporary();
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(FileOf(fd).starts_with(c.folder + "/")) << FileOf(fd);
    EXPECT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
  }
  EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing named is left";
  ::setenv("TMPDIR", (folder.path() / "missing").c_str(), 1);
  // Cleared so that the ENOENT comes from this call: a TMPDIR that doesn't exist is an error,
  // without falling back to /tmp.
  errno = 0;
  EXPECT_EQ(OpenUnnamedTemporary(), -1);
  EXPECT_EQ(errno, ENOENT);
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace qf
