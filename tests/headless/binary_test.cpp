// The built quillfen in headless mode, as a user's automation runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

class BinaryRun : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }
  std::string Read(const std::string& name) { return folder_.Read(name); }

  // Runs quillfen in the directory with arguments; its output goes to out and err.
  int Quillfen(const std::string& arguments) {
    // The time limit turns a run that hangs into a failure.
    const std::string command =
        "cd '" + folder_.path().string() + "' && timeout 20 '" QUILLFEN_BINARY "' " + arguments + " >out 2>err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  qf::test::TempFolder folder_{"quillfen-binary"};
};

TEST_F(BinaryRun, SnapshotsComeOutAsJsonLines) {
  Write("keys", "<DUMP>");
  const int status = Quillfen("--keys keys --screen-out -");
  EXPECT_NE(status, 2) << Read("err");
  const std::string out = Read("out");
  ASSERT_FALSE(out.empty());
  std::istringstream lines(out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(line.starts_with("{\"text\": [\"")) << line.substr(0, 40);
    EXPECT_TRUE(line.ends_with("]}")) << line.substr(line.size() > 40 ? line.size() - 40 : 0);
    EXPECT_NE(line.find("\"cursor_visible\": "), std::string::npos);
  }
  EXPECT_GE(count, 1);
}

TEST_F(BinaryRun, AReportOfAHeadlessRunAddsNothingToStandardError) {
  Write("keys", "xx<F4><ENTER>c<ENTER><DUMP><F10>");
  EXPECT_EQ(Quillfen("--data '" QUILLFEN_SAMPLE_DIR "' --keys keys --screen-out -"), 0);
  EXPECT_NE(Read("out").find("Printed "), std::string::npos);
  EXPECT_EQ(Read("err"), "");
}

TEST_F(BinaryRun, BadScriptIsAUsageErrorWithLineAndColumn) {
  Write("keys", "ab\r\n  <NOPE>");
  EXPECT_EQ(Quillfen("--keys keys --screen-out -"), 2);
  const std::string err = Read("err");
  EXPECT_NE(err.find("keys:2:3:"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
  EXPECT_EQ(Read("out"), "");
}

// A key script or snapshot file that cannot be had is a usage error, even when its name is empty
// or it is a folder: never an interactive run, a crash or an empty script run to its end.
TEST_F(BinaryRun, ScriptOrSnapshotFileThatCannotBeHadIsAUsageError) {
  Write("keys", "<F10>");
  const std::string tryHelp = "Try 'quillfen --help' for more information.\n";
  struct Case {
    const char* arguments;
    std::string after;  // what follows the one line naming the problem
  };
  const Case cases[] = {
      {"--keys ''", ""}, {"--keys .", ""}, {"--keys - <.", ""}, {"--screen-out ''", tryHelp},
      {"--keys keys --screen-out ''", ""}, {"--keys keys --screen-out .", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Quillfen(c.arguments), 2);
    const std::string err = Read("err");
    EXPECT_TRUE(err.starts_with("quillfen: ")) << err;
    ASSERT_NE(err.find('\n'), std::string::npos) << err;
    EXPECT_EQ(err.substr(err.find('\n') + 1), c.after) << err;  // one line, and the pointer to --help for an option
    EXPECT_EQ(Read("out"), "");
  }
}

TEST_F(BinaryRun, SnapshotsThatCannotBeWrittenFailTheRun) {
  Write("keys", "<DUMP>");
  EXPECT_EQ(Quillfen("--keys keys --screen-out /dev/full"), 1);
  EXPECT_NE(Read("err").find("cannot write snapshots to: /dev/full"), std::string::npos) << Read("err");
}

// Whatever stands under a data file's name that is not a regular file (a FIFO that would block
// open() for good, a link to an endless device, a folder) ends the run with a message naming it.
TEST_F(BinaryRun, DataFileThatIsNotARegularFileIsAFatalError) {
  namespace fs = std::filesystem;
  enum class Kind { Fifo, ZeroDevice, Folder };
  struct Case {
    const char* file;
    Kind kind;
    const char* keys;  // reach the screen that opens the file
  };
  for (const Case& c : {Case{"zqcolors", Kind::Fifo, ""}, Case{"HelloPUB", Kind::Fifo, ""},
                        Case{"VENDORS.RE2", Kind::Fifo, "<ENTER><ENTER>"}, Case{"ZQMenu", Kind::Fifo, "<ENTER><ENTER><F1>"},
                        Case{"ZQOrdPUB", Kind::Fifo, "<ENTER><ENTER><F5>"}, Case{"386.RND", Kind::Fifo, "<ENTER><ENTER>c"},
                        Case{"386.RND", Kind::ZeroDevice, "<ENTER><ENTER>c"}, Case{"386.SVV", Kind::Fifo, "<ENTER><ENTER>c"},
                        Case{"386.SVV", Kind::ZeroDevice, "<ENTER><ENTER>c"}, Case{"386.SVV", Kind::Folder, "<ENTER><ENTER>c"}}) {
    SCOPED_TRACE(std::string(c.file) + " as kind " + std::to_string(static_cast<int>(c.kind)));
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove_all(entry.path());
    fs::copy(QUILLFEN_SAMPLE_DIR, folder_.path(), fs::copy_options::recursive);
    const fs::path target = folder_ / c.file;
    fs::remove(target);
    switch (c.kind) {
      case Kind::Fifo: ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); break;
      case Kind::ZeroDevice: fs::create_symlink("/dev/zero", target); break;
      case Kind::Folder: fs::create_directory(target); break;
    }
    Write("keys", c.keys);
    EXPECT_EQ(Quillfen("--keys keys"), 1);
    EXPECT_EQ(Read("err"), std::string("quillfen: not a regular file: ") + c.file + " in " + folder_.path().string() + "\n");
  }
}

}  // namespace
