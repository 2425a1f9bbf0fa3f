// The stack guard: jumps back into the main loop unwind what they abandon, so the depth account
// never runs down; a reserve forced below its limit restarts the program with fresh state.
#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

TEST(StackGuard, ThousandsOfJumpsLeaveTheAccountAsItWas) {
  // Diagnostics on, then 2000 jumps back to the menu, half of them from three commands deep.
  std::string keys = kToMenuKeys + "~<DUMP>";
  for (int i = 0; i < 1000; ++i) keys += "<F2><WAIT 4><DUMP><F5><F1><DOWN><F2><WAIT 4><DUMP>";
  const auto r = RunScenario(ShellFixture(), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  ASSERT_EQ(r.snapshots.size(), 2002u);
  const int first = StackFigure(r.snapshots.at(0));
  const int deepest = StackFigure(r.snapshots.at(2));
  EXPECT_GE(first, 4000);
  EXPECT_LT(deepest, first);  // the nested commands were charged
  EXPECT_GT(deepest, StackAccount::kReserveNeeded + 2000);
  for (std::size_t i = 2; i + 1 < r.snapshots.size(); ++i) {
    const Snapshot& s = r.snapshots[i];
    ASSERT_EQ(StackFigure(s), deepest) << "snapshot " << i;
    ASSERT_EQ(Text(s, 10, 33, 19), "A. XT  Compatibles ") << "snapshot " << i;
  }
}

TEST(StackGuard, ReserveBelowItsLimitRestartsFromTheFirstStep) {
  ScenarioOptions options;
  // As if earlier work had used all but 900 bytes of the budget.
  options.beforeStart = [](Program& p) {
    p.stack.Charge(StackAccount::kBudget - 900);
    p.stack.Release(StackAccount::kBudget - 900);
  };
  // "~" dismisses the title and switches the diagnostics line on; the first pass then restarts.
  const auto r = RunScenario(ShellFixture(), "~x<DUMP><F10><DUMP>x<WAIT 4><DUMP><F10>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& title = r.snapshots.at(0);
  EXPECT_EQ(Text(title, 1, 1, 22), "Welcome to the fixture");
  // Fresh state: the diagnostics line is off again.
  EXPECT_EQ(Text(title, 25, 27, 26), "Press any key to continue.");
  // Fresh keys: F10 only dismisses the title again.
  EXPECT_EQ(Text(r.snapshots.at(1), 5, 26, 30), "CONTEXT SENSITIVE HELP SCREENS");
  const Snapshot& menu = r.snapshots.at(2);
  EXPECT_EQ(Text(menu, 10, 33, 19), "A. XT  Compatibles ");
  EXPECT_EQ(StackFigure(menu), -1);
}

TEST(StackGuard, ReserveAtItsLimitDoesNotRestart) {
  ScenarioOptions options;
  options.beforeStart = [](Program& p) {
    p.stack.Charge(StackAccount::kBudget - StackAccount::kReserveNeeded);
    p.stack.Release(StackAccount::kBudget - StackAccount::kReserveNeeded);
  };
  const auto r = RunScenario(ShellFixture(), "xx<WAIT 4>~<DUMP>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(Text(r.snapshots.at(0), 10, 33, 19), "A. XT  Compatibles ");
  EXPECT_EQ(StackFigure(r.snapshots.at(0)), StackAccount::kReserveNeeded);
}

}  // namespace
}  // namespace qf::test
