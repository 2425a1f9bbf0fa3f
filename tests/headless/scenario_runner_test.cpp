/*
 * Tests the RunScenario helper and the snapshot readers that other tests lean on. RunScenario gets
 * fixture files, a key script and options, and hands back status, error text, snapshots and what
 * was printed. The cases cover a fatal error, a script that does not parse, the choice of printer
 * file and fixture files laid over a base directory. The readers are checked on snapshots built by
 * hand, without a run.
 */
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qf::test {
namespace {

TEST(ScenarioRunner, FatalErrorGivesStatusOneTheMessageAndTheLastSnapshot) {
  // The current folder belongs to the whole test process, so a run that failed must still put it
  // back or later tests would start elsewhere.
  const auto before = std::filesystem::current_path();
  const ScenarioResult result = RunScenario({}, "<DUMP>");  // no files at all
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.error.starts_with("quillfen: file not found: ")) << result.error;
  ASSERT_FALSE(result.snapshots.empty());
  EXPECT_EQ(result.snapshotJson.find("{\"text\": "), 0u);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(ScenarioRunner, BadScriptStopsBeforeTheRun) {
  const ScenarioResult result = RunScenario({}, "ab\n<WAIT x>");
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.error.starts_with("quillfen: -:2:7: ")) << result.error;
  EXPECT_TRUE(result.snapshots.empty());
}

TEST(ScenarioRunner, PrinterFileIsReadBack) {
  struct Case {
    FixtureFiles files;
    std::optional<std::string> printer;
    std::string printed;
  };
  // With an empty script nothing is printed, so what comes back is the fixture file's own content.
  // The literal is split after \x0f because a following a would be read as another hex digit.
  const Case cases[] = {
      {{{"LPT1.PRN", "kept\r\n"}}, std::nullopt, "kept\r\n"},
      {{{"out/paper", "\x0f" "a"}}, "out/paper", "\x0f" "a"},
      {{}, "lp:nowhere", ""},
  };
  for (const auto& c : cases) {
    ScenarioOptions options;
    options.printer = c.printer;
    EXPECT_EQ(RunScenario(c.files, "", options).printed, c.printed);
  }
}

TEST(ScenarioRunner, FixtureFilesWinOverTheBaseDirectory) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const auto base = std::filesystem::temp_directory_path() / ("quillfen-base-" + std::to_string(::getpid()));
  std::filesystem::create_directories(base / "sub");
  std::ofstream(base / "LPT1.PRN") << "base";
  std::ofstream(base / "sub" / "paper") << "nested";
  ScenarioOptions options;
  options.baseDirectory = base.string();
  EXPECT_EQ(RunScenario({}, "", options).printed, "base");
  EXPECT_EQ(RunScenario({{"LPT1.PRN", "mine"}}, "", options).printed, "mine");
  options.printer = "sub/paper";
  EXPECT_EQ(RunScenario({}, "", options).printed, "nested");
  std::filesystem::remove_all(base);
}

TEST(ScenarioRunner, SnapshotReaders) {
  Snapshot a;
  a.cells[0] = Cell{0xC9, 0x1E};  // the double box corner
  // Cells are stored row by row from 0, while the readers count rows and columns from 1: this
  // index is row 2, column 3.
  a.cells[kScreenCols + 2] = Cell{'x', 0x70};
  Snapshot b = a;
  EXPECT_EQ(Text(a, 1, 1, 2), "\xC9 ");
  EXPECT_EQ(TextUtf8(a, 1, 1, 2), "\xE2\x95\x94 ");
  EXPECT_EQ(Text(a, 2).size(), 80u);
  EXPECT_EQ(RectUtf8(a, {1, 1, 2, 3}), "\xE2\x95\x94  \n  x\n");
  EXPECT_EQ(Attr(a, 2, 3), 0x70);
  EXPECT_EQ(Cells(a, {2, 2, 2, 3}), (std::vector<Cell>{Cell{}, Cell{'x', 0x70}}));
  EXPECT_TRUE(SameCells(a, b));
  // Index 24 * 80 + 79 is row 25, column 80, the last cell, which the comparison limited to rows 1
  // to 24 leaves out.
  b.cells[kScreenCols * 24 + 79].attr = 0x17;
  EXPECT_TRUE(SameCells(a, b, {1, 1, 24, 80}));
  const auto differs = SameCells(a, b);
  EXPECT_FALSE(differs);
  EXPECT_NE(std::string(differs.message()).find("row 25, column 80"), std::string::npos) << differs.message();
  EXPECT_THROW(Attr(a, 26, 1), std::out_of_range);
}

}  // namespace
}  // namespace qf::test
