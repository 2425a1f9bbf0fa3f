// The colour probe as the built program makes it: --mono or a non-empty NO_COLOR take the display
// to be monochrome, so no colour file is needed; otherwise a missing one ends the run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ColourProbe, MonochromeNeedsNoColourFile) {
  struct Case {
    const char* environment;
    const char* options;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"", "", 1, "quillfen: file not found: zqcolors\n"},
      {"NO_COLOR=", "", 1, "quillfen: file not found: zqcolors\n"},
      {"NO_COLOR=1", "", 0, ""},
      {"", "--mono", 0, ""},
  };
  std::string pattern = (fs::temp_directory_path() / "quillfen-probe-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "HelloPUB", std::ios::binary) << "title\r\n";
  std::ofstream(dir / "keys", std::ios::binary) << "";
  for (const Case& c : cases) {
    const std::string command = "cd '" + dir.string() + "' && env -u NO_COLOR " + c.environment + " '" QUILLFEN_BINARY
                                "' --keys keys " + c.options + " >out 2>err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << command;
    std::ifstream err(dir / "err", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()), c.error) << command;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
