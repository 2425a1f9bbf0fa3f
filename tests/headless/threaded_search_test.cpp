// The built quillfen searching a list file large enough for the scan's threads: key scripts,
// a key pressed after any number of check points included, end the same way on one thread and
// on four.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 260000;  // about 11 MB
constexpr int kRareEvery = 211;

class ThreadedSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(QUILLFEN_SAMPLE_DIR, folder_ / "data");
    std::ofstream list(folder_.Path("data/386.SVV"), std::ios::binary | std::ios::trunc);
    for (int n = 1; n <= kLines; ++n) {
      list << "Garrow 386-25 4MB 40MB HD VGA Color " << n << (n % kRareEvery == 0 ? " PLOTTER" : "") << "|1~1\r\n";
    }
  }

  // The snapshots and the paper of a run of keys on the number of threads given.
  std::string Run(const std::string& keys, int threads) {
    folder_.Write("keys", keys);
    fs::remove(folder_ / "paper");
    const std::string command = "cd '" + folder_.path().string() + "' && QUILLFEN_THREADS=" + std::to_string(threads) +
                                " timeout 60 '" QUILLFEN_BINARY "' --data data --printer paper --keys keys --screen-out snapshots 2>err";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder_.Read("err");
    return folder_.Read("snapshots") + "\n--- paper\n" + (fs::exists(folder_ / "paper") ? folder_.Read("paper") : "");
  }

  qf::test::TempFolder folder_{"quillfen-threaded-search"};
};

TEST_F(ThreadedSearch, KeyScriptsEndTheSameWayOnOneThreadAndOnFour) {
  const std::string search = "<ENTER><ENTER>cPLOTTER<ENTER><ENTER>";
  const std::string report = "<ENTER><ENTER><F4><ENTER>cPLOTTER<ENTER><ENTER>";
  const std::string scripts[] = {
      search + "<DUMP><PGDN><DUMP>",  // the pages of the matches
      search + "<AFTER 150000><F1><DUMP><ESC><DUMP>",  // help in the middle of a page's scan
      search + "<AFTER 123457><F2><DUMP>",
      report + "<AFTER 1><F2><DUMP>",
      report + "<AFTER 200003><F2><DUMP>",  // the report cut in the middle
      report + "<DUMP>",
  };
  for (const std::string& keys : scripts) {
    SCOPED_TRACE(keys);
    const std::string one = Run(keys, 1);
    EXPECT_FALSE(one.starts_with("\n--- paper")) << "no snapshot";
    EXPECT_EQ(Run(keys, 4), one);
  }
}

}  // namespace
