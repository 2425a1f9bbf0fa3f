/*
 * Tests the key queue between presses and the program that takes them. Ordinary keys and pastes
 * wait in order for Take, while an armed function key is kept out of that stream and its command
 * runs only when RunPending is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/keyboard.h"

namespace qf {
namespace {

TEST(Keyboard, TypeAheadHoldsFifteenKeys) {
  Keyboard kb;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(kb.Press(std::string(1, static_cast<char>('a' + i))));
  // The sixteenth key is refused and the fifteen already held stay as they were.
  EXPECT_FALSE(kb.Press("z"));
  EXPECT_EQ(kb.Take(), "a");
  EXPECT_EQ(kb.PendingCount(), 14u);
}

TEST(Keyboard, APasteIsOneKeyThatBringsItsRest) {
  Keyboard kb;
  EXPECT_TRUE(kb.PressPaste("abc", true));
  EXPECT_TRUE(kb.Press("x"));
  EXPECT_TRUE(kb.PressPaste("yz", false));
  // Three presses, three places: the length of a paste does not matter.
  EXPECT_EQ(kb.PendingCount(), 3u);
  EXPECT_EQ(kb.Take(), "a");
  EXPECT_TRUE(kb.TookPaste());
  const PasteRest rest = kb.TakePasteRest();
  EXPECT_EQ(rest.text, "bc");
  EXPECT_TRUE(rest.cut);
  EXPECT_EQ(kb.TakePasteRest().text, "") << "taken once";
  EXPECT_EQ(kb.Take(), "x");
  EXPECT_FALSE(kb.TookPaste());
  // A screen that takes one key at a time: the rest goes with the next key taken.
  EXPECT_EQ(kb.Take(), "y");
  // The "z" left over from "yz" is dropped by this Take, so it cannot turn up later as a key.
  EXPECT_EQ(kb.Take(), "");
  EXPECT_EQ(kb.TakePasteRest().text, "");
  for (int i = 0; i < 15; ++i) kb.Press("k");
  EXPECT_FALSE(kb.PressPaste("lost", false));
}

TEST(Keyboard, ArmedKeysNeverReachTheStream) {
  Keyboard kb;
  int runs = 0;
  kb.Arm(5, [&] { ++runs; });
  kb.Press(FunctionKey(5));
  kb.Press(FunctionKey(3));
  EXPECT_EQ(kb.PendingCount(), 1u) << "F3 is not armed and stays an ordinary key";
  EXPECT_EQ(runs, 0) << "commands wait for a check point";
  EXPECT_TRUE(kb.RunPending());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(kb.Take(), FunctionKey(3));
  EXPECT_FALSE(kb.RunPending());
}

TEST(Keyboard, AKeyHeldWhileItsCommandRunsActsOnceWhenRearmed) {
  Keyboard kb;
  std::vector<std::string> log;
  // The command is captured by reference so that it can arm itself again. Its two presses during
  // the first run are held as one, and re-arming lets that one run, which makes two log entries.
  // The second run does not re-arm, so nothing follows.
  std::function<void()> command = [&] {
    log.push_back("run");
    kb.Press(FunctionKey(5));
    kb.Press(FunctionKey(5));
    if (log.size() == 1) kb.Arm(5, command);  // re-arm: the held press runs now
  };
  kb.Arm(5, command);
  kb.Press(FunctionKey(5));
  kb.RunPending();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(kb.Pending());
}

TEST(Keyboard, ACommandLeftByAJumpStaysArmed) {
  Keyboard kb;
  // The exception stands for a jump out of the command. RunPending lets it through, and the key
  // must still be armed afterwards.
  kb.Arm(5, [] { throw 42; });
  kb.Press(FunctionKey(5));
  EXPECT_THROW(kb.RunPending(), int);
  kb.Press(FunctionKey(5));
  EXPECT_FALSE(kb.Pending()) << "still armed";
  EXPECT_THROW(kb.RunPending(), int);
}

TEST(Keyboard, DisarmedKeysAreOrdinary) {
  Keyboard kb;
  kb.Arm(1, [] {});
  kb.Arm(10, [] {});
  kb.DisarmAll();
  kb.Press(FunctionKey(1));
  kb.Press(FunctionKey(10));
  // Once disarmed, both keys queue like any other and no command is left to run.
  EXPECT_EQ(kb.PendingCount(), 2u);
  EXPECT_FALSE(kb.RunPending());
}

}  // namespace
}  // namespace qf
