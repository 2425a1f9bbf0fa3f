// The timing of a key script, on a small program loop driving the machine directly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine/machine.h"

namespace qf {
namespace {

struct ScriptedMachine {
  explicit ScriptedMachine(const std::string& script) {
    HeadlessOptions options;
    options.scriptText = script;
    options.onSnapshot = [this](const Snapshot& s) { snapshots.push_back(s); };
    backend = MakeHeadlessBackend(options);
    machine = std::make_unique<Machine>(*backend);
  }

  // The key-wait loop: a non-waiting read, then an idle point when it found nothing.
  KeyString WaitKey() {
    for (;;) {
      KeyString key = machine->ReadKey();
      if (!key.empty()) return key;
      machine->IdleForKey();
    }
  }

  void Flush() {
    for (int i = 0; i < 20; ++i) (void)machine->ReadKey();
  }

  std::unique_ptr<Backend> backend;
  std::unique_ptr<Machine> machine;
  std::vector<Snapshot> snapshots;
};

TEST(Timing, KeysArePressedOneAtATimeAtIdlePoints) {
  ScriptedMachine run("ab");
  EXPECT_EQ(run.machine->ReadKey(), "");  // nothing typed ahead
  run.machine->IdleForKey();
  EXPECT_EQ(run.machine->keyboard.PendingCount(), 1u);
  EXPECT_EQ(run.WaitKey(), "a");
  EXPECT_EQ(run.WaitKey(), "b");
  EXPECT_THROW(run.WaitKey(), RunEnded);
}

TEST(Timing, DumpShowsTheScreenAndTheNextItemIsTaken) {
  ScriptedMachine run("<DUMP>a<DUMP><DUMP>");
  run.machine->console.Print("one");
  run.machine->Tone(2000, 0.3);
  EXPECT_EQ(run.WaitKey(), "a");
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(run.snapshots[0].cells[0].ch, 'o');
  EXPECT_EQ(run.snapshots[0].sounds, std::vector<std::string>{"tone 2000 0.3"});
  run.machine->console.Print("two");
  run.machine->Bell();
  EXPECT_THROW(run.WaitKey(), RunEnded);
  ASSERT_EQ(run.snapshots.size(), 3u);
  EXPECT_EQ(run.snapshots[1].cells[3].ch, 't');
  EXPECT_EQ(run.snapshots[1].sounds, std::vector<std::string>{"bell"});
  EXPECT_TRUE(run.snapshots[2].sounds.empty());
}

TEST(Timing, PausesEndByWaitKeyOrUsedUpScript) {
  struct Case {
    const char* script;
    double pause;
    double endsAt;
    bool keyPending;
  };
  const Case cases[] = {
      {"<WAIT 6>", 5, 6, false},         // a wait past the pause's end
      {"<WAIT 2><WAIT 1.5>x", 5, 3.5, true},  // waits in part, then a key ends it
      {"", 5, 5, false},                 // used up: the pause runs out
      {"<WAIT 2>", 5, 5, false},
  };
  for (const auto& c : cases) {
    ScriptedMachine run(c.script);
    run.machine->Pause(c.pause);
    EXPECT_DOUBLE_EQ(run.backend->Now(), c.endsAt) << c.script;
    EXPECT_EQ(run.machine->keyboard.Pending(), c.keyPending) << c.script;
  }
}

TEST(Timing, WaitMovesTheClockForAKeyWait) {
  ScriptedMachine run("<WAIT 3>a");
  EXPECT_EQ(run.WaitKey(), "a");
  EXPECT_DOUBLE_EQ(run.backend->Now(), 3);
}

TEST(Timing, AheadKeyIsFoundByANonWaitingRead) {
  ScriptedMachine run("<AHEAD>s a<AHEAD>b<AHEAD>c");
  EXPECT_EQ(run.machine->ReadKey(), "s");  // typed ahead from the start
  EXPECT_EQ(run.machine->ReadKey(), "");
  EXPECT_EQ(run.WaitKey(), " ");
  EXPECT_EQ(run.WaitKey(), "a");
  EXPECT_EQ(run.machine->keyboard.PendingCount(), 2u);
  run.Flush();  // the type-ahead is thrown away
  EXPECT_THROW(run.WaitKey(), RunEnded);
}

TEST(Timing, AfterPressesAtTheNthCheckPoint) {
  ScriptedMachine run("a<AFTER 3>b");
  EXPECT_EQ(run.WaitKey(), "a");  // its read is the first check point
  run.machine->CheckPoint(CheckKind::ScanLine);
  EXPECT_FALSE(run.machine->keyboard.Pending());
  run.machine->CheckPoint(CheckKind::PrintLine);
  EXPECT_TRUE(run.machine->keyboard.Pending());
  EXPECT_EQ(run.machine->ReadKey(), "b");
}

TEST(Timing, CheckPointsPassedAtOnceCountTowardsAfter) {
  ScriptedMachine run("a<AFTER 10>b");
  EXPECT_EQ(run.WaitKey(), "a");  // its read is the first check point
  // Nothing is due before the tenth: eight may pass at once.
  ASSERT_EQ(run.machine->QuietCheckPoints(), 8u);
  run.machine->PassCheckPoints(3);
  ASSERT_EQ(run.machine->QuietCheckPoints(), 5u);
  run.machine->PassCheckPoints(5);
  EXPECT_EQ(run.machine->QuietCheckPoints(), 0u);
  EXPECT_FALSE(run.machine->keyboard.Pending());
  run.machine->CheckPoint(CheckKind::ScanLine);
  EXPECT_EQ(run.machine->ReadKey(), "b");
  // With no key waiting for check points, any number may pass.
  EXPECT_GT(run.machine->QuietCheckPoints(), 1000000000u);
}

TEST(Timing, NoCheckPointIsQuietWhileACommandWaits) {
  ScriptedMachine run("a<F1>");
  int ran = 0;
  run.machine->keyboard.Arm(1, [&] { ++ran; });
  EXPECT_EQ(run.WaitKey(), "a");
  run.machine->IdleForKey();  // F1 pressed: its command waits for the next check point
  EXPECT_EQ(run.machine->QuietCheckPoints(), 0u);
  run.machine->CheckPoint(CheckKind::ScanLine);
  EXPECT_EQ(ran, 1);
}

TEST(Timing, AfterPressesAtTheNextIdlePointWhenThatComesFirst) {
  ScriptedMachine run("a<AFTER 1000>b<AHEAD>c");
  EXPECT_EQ(run.WaitKey(), "a");
  run.machine->Pause(2);  // the idle point of the pause takes b, which ends it
  EXPECT_DOUBLE_EQ(run.backend->Now(), 0);
  EXPECT_EQ(run.machine->keyboard.PendingCount(), 2u);
  EXPECT_EQ(run.WaitKey(), "b");
  EXPECT_EQ(run.WaitKey(), "c");
}

TEST(Timing, SixteenthKeyTypedAheadIsLostWithTheBell) {
  std::string script = "0";
  for (const char c : std::string("123456789abcdef")) script += std::string("<AHEAD>") + c;
  ScriptedMachine run(script);
  run.machine->IdleForKey();
  EXPECT_EQ(run.machine->keyboard.PendingCount(), 15u);
  std::string taken;
  for (KeyString key; !(key = run.machine->ReadKey()).empty();) taken += key;
  EXPECT_EQ(taken, "0123456789abcde");
  run.backend->Shutdown(*run.machine);
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(run.snapshots[0].sounds, std::vector<std::string>{"bell"});
}

TEST(Timing, PressesOfAHeldKeyCountOnce) {
  ScriptedMachine run("<F1><F1><F1>x");
  Machine& m = *run.machine;
  int runs = 0;
  std::function<void()> command = [&] {
    ++runs;
    // The first run waits while F1 is pressed twice more and then x.
    if (runs == 1) m.Pause(10);
    m.keyboard.Arm(1, command);
  };
  m.keyboard.Arm(1, command);
  EXPECT_EQ(run.WaitKey(), "x");
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(m.keyboard.Pending());
}

TEST(Timing, UsedUpScriptEndsTheRunWithTheLastSnapshotLast) {
  ScriptedMachine run("<DUMP>a");
  EXPECT_EQ(run.WaitKey(), "a");
  run.machine->console.Print("left");
  try {
    run.WaitKey();
    FAIL() << "the run did not end";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  run.backend->Shutdown(*run.machine);
  run.backend->Shutdown(*run.machine);
  ASSERT_EQ(run.snapshots.size(), 2u);
  EXPECT_EQ(run.snapshots.back().cells[0].ch, 'l');
  EXPECT_EQ(run.snapshots.back().cursorCol, 5);
}

}  // namespace
}  // namespace qf
