// The program started on the built sample, as the README's run command starts it.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace qf::data_tool {
namespace {

using qf::test::RunScenario;
using qf::test::ScenarioOptions;
using qf::test::TextUtf8;

TEST(SampleRunTest, TheThreeEightySixListPagesPastSixtyItems) {
  ScenarioOptions options;
  options.baseDirectory = QUILLFEN_SAMPLE_DIR;
  // Welcome screen, help introduction, then the 386 category with an empty search.
  const auto run = RunScenario({}, "<DUMP><ENTER><WAIT 9><ENTER><WAIT 5>c<WAIT 2><ENTER><PGDN><PGDN><PGDN><DUMP>", options);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_EQ(run.snapshots.size(), 3u);
  EXPECT_NE(TextUtf8(run.snapshots[0], 4).find("Q  U  I  L  L  F  E  N"), std::string::npos);
  EXPECT_EQ(TextUtf8(run.snapshots[1], 4, 1, 6), "│  61 ");
}

TEST(SampleRunTest, AnItemWithMoreThanSixPricesOpens) {
  ScenarioOptions options;
  options.baseDirectory = QUILLFEN_SAMPLE_DIR;
  // "386sx 4mb 80mb" finds the sample's item with twelve prices first.
  const auto run = RunScenario({}, "<ENTER><WAIT 9><ENTER><WAIT 5>c<WAIT 2>386sx<ENTER>4mb<ENTER>80mb<ENTER>1<ENTER><DUMP>", options);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_EQ(run.snapshots.size(), 2u);
  const auto& detail = run.snapshots[0];
  EXPECT_NE(TextUtf8(detail, 6).find("Ashgrove 386SX-20 4MB 80MB HD VGA Mono"), std::string::npos);
  for (int row = 12; row <= 22; row += 2) EXPECT_NE(TextUtf8(detail, row, 14, 8), "        ") << row;
}

}  // namespace
}  // namespace qf::data_tool
