// The colour probe as the built program makes it: --mono or a non-empty NO_COLOR take the display
// to be monochrome, so no colour file is needed; otherwise a missing one ends the run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(ColourProbe, MonochromeNeedsNoColourFile) {
  struct Case {
    const char* environment;
    const char* options;
    int status;
    bool colourFileMissing;
  };
  const Case cases[] = {
      {"", "", 1, true},
      {"NO_COLOR=", "", 1, true},
      {"NO_COLOR=1", "", 0, false},
      {"", "--mono", 0, false},
  };
  const qf::test::TempFolder folder("quillfen-probe");
  const std::string missing = "quillfen: file not found: zqcolors in " + folder.path().string() +
                              " (make a data directory with quillfen-data build, or try the sample: quillfen --data " +
                              std::filesystem::canonical(QUILLFEN_SAMPLE_DIR).string() + ")\n";
  folder.Write("HelloPUB", "title\r\n");
  folder.Write("keys", "");
  for (const Case& c : cases) {
    const std::string command = "cd '" + folder.path().string() + "' && env -u NO_COLOR " + c.environment +
                                " '" QUILLFEN_BINARY "' --keys keys " + c.options + " >out 2>err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << command;
    EXPECT_EQ(folder.Read("err"), c.colourFileMissing ? missing : "") << command;
  }
}

}  // namespace
