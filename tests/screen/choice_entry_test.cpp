// The price list's prompt: page tokens, F3, typed numbers and their echo on row 25.
#include "screen/choice_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_machine.h"

namespace qf::test {
namespace {

// Compared character for character with what the fake back end records, so a changed pitch or
// length fails every case that expects a refusal.
const std::string kShort = "tone 2000 0.2";

struct Choice {
  std::string result;
  std::vector<std::string> sounds;
};

// The keys are queued before ReadChoice runs, so each script has to hold the key that ends the
// prompt. The caller owns the machine and can still read its rows afterwards.
Choice RunChoice(const std::function<void(FakeProgram&)>& keys, FakeProgram& fake) {
  keys(fake);
  fake.m.console.Locate(24, 1);
  // A marker that tells a result left alone from one set to empty: Enter at once keeps "before",
  // while 1, Backspace, Enter gives "".
  std::string result = "before";
  ReadChoice(fake.p, result);
  return {result, fake.backend.sounds};
}

TEST(ReadChoice, TokensAndTypedText) {
  struct Case {
    const char* name;
    std::function<void(FakeProgram&)> keys;
    std::string want;
    std::vector<std::string> sounds;
  };
  // An empty sound list demands silence. Down is a page token only as the first key; after a typed
  // 1 it sounds and the 1 stays, while PgDn still wins and drops the text. The echo holds 61
  // characters, columns 20 to 80, so a paste of 70 keeps 61 and sounds once for the nine dropped.
  const Case cases[] = {
      {"PgDn", [](FakeProgram& f) { f.Press(scan::PgDn); }, "\\PAGEDOWN\\", {}},
      {"Down first", [](FakeProgram& f) { f.Press(scan::Down); }, "\\PAGEDOWN\\", {}},
      {"PgUp", [](FakeProgram& f) { f.Press(scan::PgUp); }, "\\PAGEUP\\", {}},
      {"Up first", [](FakeProgram& f) { f.Press(scan::Up); }, "\\PAGEUP\\", {}},
      {"F3", [](FakeProgram& f) { f.Press(scan::F3); }, "\\F3\\", {}},
      {"Home first: unchanged, silent", [](FakeProgram& f) { f.Press(scan::Home); }, "before", {}},
      {"Enter first: unchanged", [](FakeProgram& f) { f.Key(kEnter); }, "before", {}},
      {"Esc first", [](FakeProgram& f) { f.Key(kEsc); }, "\x1b", {}},
      {"1 2 Enter", [](FakeProgram& f) { f.Type("12"); f.Key(kEnter); }, "12", {}},
      {"1 Backspace Enter", [](FakeProgram& f) { f.Type("1"); f.Key(kBackspace); f.Key(kEnter); }, "", {}},
      {"Backspace with nothing typed", [](FakeProgram& f) { f.Type("1"); f.Key(kBackspace); f.Key(kBackspace); f.Key(kEnter); },
       "", {"bell"}},
      {"1 then Down keeps the 1", [](FakeProgram& f) { f.Type("1"); f.Press(scan::Down); f.Key(kEnter); }, "1", {kShort}},
      {"3 Esc", [](FakeProgram& f) { f.Type("3"); f.Key(kEsc); }, "3", {}},
      {"typed then PgDn drops the text", [](FakeProgram& f) { f.Type("45"); f.Press(scan::PgDn); }, "\\PAGEDOWN\\", {}},
      {"typed then PgUp", [](FakeProgram& f) { f.Type("4"); f.Press(scan::PgUp); }, "\\PAGEUP\\", {}},
      {"typed then F3", [](FakeProgram& f) { f.Type("4"); f.Press(scan::F3); }, "\\F3\\", {}},
      {"lower case kept", [](FakeProgram& f) { f.Type("ab"); f.Key(kEnter); }, "ab", {}},
      {"a paste is typed", [](FakeProgram& f) { f.Paste("12"); f.Key(kEnter); }, "12", {}},
      {"a paste after a key", [](FakeProgram& f) { f.Type("1"); f.Paste("23"); f.Key(kEnter); }, "123", {}},
      {"a paste past column 80: one tone", [](FakeProgram& f) { f.Paste(std::string(70, '7')); f.Key(kEnter); },
       std::string(61, '7'), {kShort}},
      {"a paste into a full echo: one tone", [](FakeProgram& f) { f.Type(std::string(61, '7')); f.Paste("88"); f.Key(kEnter); },
       std::string(61, '7'), {kShort}},
  };
  // A new machine for each case, so no sounds or unread keys carry over.
  for (const Case& c : cases) {
    FakeProgram fake;
    const Choice got = RunChoice(c.keys, fake);
    EXPECT_EQ(got.result, c.want) << c.name;
    EXPECT_EQ(got.sounds, c.sounds) << c.name;
  }
}

// 1, 2 and 3 stand in columns 20 to 22; Backspace clears 22 and the 4 lands there. The fourth cell
// read, column 23, must be blank.
TEST(ReadChoice, EchoFromColumnTwentyUnderTheBackspace) {
  FakeProgram fake;
  const Choice got = RunChoice([](FakeProgram& f) { f.Type("123"); f.Key(kBackspace); f.Type("4"); f.Key(kEnter); }, fake);
  EXPECT_EQ(got.result, "124");
  EXPECT_EQ(fake.Row(25).substr(19, 4), "124 ");
}

TEST(ReadChoice, TypingStopsAtColumnEighty) {
  FakeProgram fake;
  fake.m.console.Locate(24, 1);
  // A full row 24 is the witness: if writing in column 80 of row 25 scrolled the screen, these
  // marks would move.
  fake.m.console.Print(std::string(80, '#'));
  const std::string sixtyOne(61, '7');
  const Choice got = RunChoice([&](FakeProgram& f) { f.Type(sixtyOne + "89"); f.Key(kEnter); }, fake);
  EXPECT_EQ(got.result, sixtyOne);
  // Typed keys are refused one by one, so the 8 and the 9 sound once each, unlike a paste.
  EXPECT_EQ(got.sounds, (std::vector<std::string>{kShort, kShort}));
  EXPECT_EQ(fake.Row(25), std::string(19, ' ') + sixtyOne);
  EXPECT_EQ(fake.Row(24), std::string(80, '#'));  // nothing scrolled
}

// The 61st character stands in column 80 with no column after it. Backspace must take that one,
// not the one in column 79, so that x becomes the 61st again.
TEST(ReadChoice, BackspaceFromColumnEightyClearsIt) {
  FakeProgram fake;
  const std::string sixtyOne(61, '7');
  const Choice got = RunChoice([&](FakeProgram& f) { f.Type(sixtyOne); f.Key(kBackspace); f.Type("x"); f.Key(kEnter); }, fake);
  EXPECT_EQ(got.result, std::string(60, '7') + "x");
  EXPECT_EQ(fake.Row(25), std::string(19, ' ') + std::string(60, '7') + "x");
}

}  // namespace
}  // namespace qf::test
