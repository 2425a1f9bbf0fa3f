// quillfen-data as a user runs it: exit statuses, messages, and a data directory never half-written.
#include <gtest/gtest.h>

#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::RunTool;
using test::ScratchFolder;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::size_t EntryCount(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(CommandLineTest, ExitStatuses) {
  struct Case {
    std::string arguments;
    int status;
  };
  const Case cases[] = {
      {"--help", 0},
      {"build --help", 0},
      {"check --help", 0},
      {"export --help", 0},
      {"", 2},
      {"frobnicate", 2},
      {"check", 2},
      {"check /nonexistent/quillfen", 2},
      {"build " + Quoted(test::SampleSource()), 2},
      {"check " + Quoted(QUILLFEN_SAMPLE_DIR), 0},
      {"build " + Quoted(test::SampleSource()) + " " + Quoted(test::SampleSource() / "."), 2},
      {"export " + Quoted(QUILLFEN_SAMPLE_DIR) + " " + Quoted(QUILLFEN_SAMPLE_DIR), 2},
  };
  for (const auto& c : cases) {
    const auto run = RunTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out << run.err;
  }
}

TEST(CommandLineTest, TheBuiltSampleChecksClean) {
  const auto run = RunTool("check " + Quoted(QUILLFEN_SAMPLE_DIR));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(QUILLFEN_SAMPLE_DIR) + ": no defects (186 items, 12 vendors)\n");
}

TEST(CommandLineTest, AFailedBuildLeavesTheDirectoryAsItWas) {
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  test::WriteFiles(scratch / "source", source);
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  test::WriteFiles(scratch / "data", {{"LPT1.PRN", "printed\r\n"}});
  const test::Files before = test::ReadFolder(scratch / "data");

  test::WriteFiles(scratch / "source", {{"286.csv", "description,vendor,price\nA,1,1.234\n"}});
  const auto run = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quillfen-data: " + (scratch / "source" / "286.csv").string() +
                         " line 2 column 5: the price \"1.234\" is not dollars with at most two decimals (prices "
                         "are whole cents)\n");
  EXPECT_EQ(test::ReadFolder(scratch / "data"), before);
  EXPECT_EQ(EntryCount(scratch.path()), 2u) << "a temporary folder was left behind";
}

TEST(CommandLineTest, ARebuildReplacesTheDataAndKeepsOtherFiles) {
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  test::WriteFiles(scratch / "source", source);
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  test::WriteFiles(scratch / "data", {{"LPT1.PRN", "printed\r\n"}});
  test::WriteFiles(scratch / "source", {{"XT.csv", "description,vendor,price\nNew machine,2,5.00\n"}});

  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  const test::Files data = test::ReadFolder(scratch / "data");
  EXPECT_EQ(data.size(), 21u);
  EXPECT_EQ(data.at("XT.SVV"), "New machine|1~1\r\n");
  EXPECT_EQ(data.at("LPT1.PRN"), "printed\r\n");
  EXPECT_EQ(EntryCount(scratch.path()), 2u) << "the old folder was left behind";
}

TEST(CommandLineTest, RefusesToReplaceAFolderHoldingFolders) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  std::filesystem::create_directories(scratch / "home" / "documents");
  const auto run = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "home"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("holds the folder documents"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "home" / "documents"));
}

TEST(CommandLineTest, CheckAndExportReportToStandardOutput) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  std::filesystem::remove(scratch / "data" / "ZQPage2");

  const auto check = RunTool("check " + Quoted(scratch / "data"));
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "ZQPage2: missing\n");

  const auto exported = RunTool("export " + Quoted(scratch / "data") + " " + Quoted(scratch / "out"));
  EXPECT_EQ(exported.status, 1);
  EXPECT_EQ(exported.out, "ZQPage2: missing; not exported\nZQPage2: build of the exported source gives other bytes\n");
}

}  // namespace
}  // namespace qf::data_tool
