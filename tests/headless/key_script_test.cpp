/*
 * Checks how ParseKeyScript turns the text of a key script into items: keys, waits and dumps, with
 * a timing on the keys. Tables pair scripts with the keys they must give, or with the line, column
 * and wording of the KeyScriptError they must raise. A last test feeds random text and accepts
 * just those two endings, a parse or that error.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace qf {
namespace {

using Kind = ScriptItem::Kind;
using Timing = ScriptItem::Timing;

// Drops waits and dumps and keeps the keys in script order. Timings are lost here, so tests of
// them look at the items themselves.
std::vector<KeyString> Keys(const std::vector<ScriptItem>& items) {
  std::vector<KeyString> keys;
  for (const auto& item : items) {
    if (item.kind == Kind::Key) keys.push_back(item.key);
  }
  return keys;
}

// Builds the string from a count and a character, so code 0 gives a key of one NUL byte; a string
// literal would end there and give an empty key.
KeyString Char(int code) { return KeyString(1, static_cast<char>(code)); }

struct KeysCase {
  const char* script;
  std::vector<KeyString> keys;
};

// Line breaks give no key, and tags ignore case and extra blanks, so "< CHR  65 >" is "A". A < is
// typed as <LT>, while a lone > stands for itself.
TEST(KeyScript, KeysOfEveryForm) {
  const KeysCase cases[] = {
      {"ab 1", {"a", "b", " ", "1"}},
      {"a\r\nb\n\nc", {"a", "b", "c"}},
      {"<ENTER><esc><Bs><TAB><SPACE><LT>", {Char(13), Char(27), Char(8), Char(9), " ", "<"}},
      {"<F1><f10><F5>", {ExtendedKey(59), ExtendedKey(68), ExtendedKey(63)}},
      {"<UP><DOWN><LEFT><RIGHT>", {ExtendedKey(72), ExtendedKey(80), ExtendedKey(75), ExtendedKey(77)}},
      {"<HOME><END><PGUP><PGDN><INS><DEL>",
       {ExtendedKey(71), ExtendedKey(79), ExtendedKey(73), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83)}},
      {"<CHR 0><chr 3><CHR 255>< CHR  65 >", {Char(0), Char(3), Char(255), "A"}},
      // Outside ASCII: the code page character; a literal tab or control character is its own key.
      {"\xC3\xA9\xE2\x95\x90\xE2\x98\xBA\t", {Char(0x82), Char(0xCD), Char(1), Char(9)}},
      {">", {">"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(ParseKeyScript(c.script)), c.keys) << c.script;
  }
}

// <AHEAD> and <AFTER 10> make no item of their own; they set the timing of the key that follows,
// even across a line break. So x, which stands before <AHEAD>, stays AtIdle, and nine tags and one
// letter give seven items... eight tags less two, plus x.
TEST(KeyScript, WaitsDumpsAndTimings) {
  const auto items = ParseKeyScript("<WAIT 2.5><DUMP>x<AHEAD>\n<F2><AFTER 10><ENTER><wait .5><WAIT 3>");
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(items[0].seconds, 2.5);
  EXPECT_EQ(items[1].kind, Kind::Dump);
  EXPECT_EQ(items[2].timing, Timing::AtIdle);
  EXPECT_EQ(items[3].key, ExtendedKey(60));
  EXPECT_EQ(items[3].timing, Timing::Ahead);
  EXPECT_EQ(items[4].key, Char(13));
  EXPECT_EQ(items[4].timing, Timing::After);
  EXPECT_EQ(items[4].checkPoints, 10u);
  EXPECT_DOUBLE_EQ(items[5].seconds, 0.5);
  EXPECT_DOUBLE_EQ(items[6].seconds, 3);
}

struct ErrorCase {
  const char* script;
  int line;
  int column;
  const char* words;  // part of the message
};

// Lines and columns count from 1, and columns count characters, not bytes: after two two-byte
// letters <NOPE> is at column 3. Unknown and unclosed tags are reported at their <, a bad number
// where it starts (column 7 in "<WAIT x>"), and a missing one at the tag's word, column 2. A
// timing tag with no key directly after it is reported at its own place.
TEST(KeyScript, ErrorsNameLineAndColumn) {
  const ErrorCase cases[] = {
      {"ab<FOO>", 1, 3, "unknown"},
      {"<>", 1, 1, "unknown"},
      {"<ENTER 2>", 1, 1, "unknown"},
      {"x\r\n  <F11>", 2, 3, "unknown"},
      {"\xC3\xA9\xC3\xA9<NOPE>", 1, 3, "unknown"},
      {"abc<ENTER", 1, 4, "unclosed"},
      {"a<ENT\nER>", 1, 2, "unclosed"},
      {"<", 1, 1, "unclosed"},
      {"<WAIT>", 1, 2, "bad number"},
      {"<WAIT x>", 1, 7, "bad number"},
      {"<WAIT -1>", 1, 7, "bad number"},
      {"<WAIT 1e3>", 1, 7, "bad number"},
      {"<WAIT inf>", 1, 7, "bad number"},
      {"<WAIT .>", 1, 7, "bad number"},
      {"<CHR 256>", 1, 6, "bad number"},
      {"<CHR 6a>", 1, 6, "bad number"},
      {"<AFTER>", 1, 2, "bad number"},
      {"<AFTER 99999999999999999999999>", 1, 8, "bad number"},
      {"ab\xE2\x82\xAC", 1, 3, "code page 437: U+20AC"},  // the euro sign
      {"<CHR CHR>", 1, 6, "bad number"},
      {"\xFF", 1, 1, "UTF-8"},
      {"a<AHEAD>", 1, 2, "<AHEAD>"},
      {"a\n<AFTER 3>\n<DUMP>b", 2, 1, "<AFTER>"},
      {"<AHEAD><WAIT 1>a", 1, 1, "<AHEAD>"},
      {"<AHEAD><AHEAD>a", 1, 1, "<AHEAD>"},
  };
  for (const auto& c : cases) {
    try {
      ParseKeyScript(c.script);
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(error.line, c.line) << c.script;
      EXPECT_EQ(error.column, c.column) << c.script;
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << c.script << ": " << error.what();
    }
  }
}

// Any text either parses or is refused with a place in it; nothing else happens.
TEST(KeyScript, ScrambledTextNeverBreaksTheParser) {
  // The letters can spell tags such as WAIT, CHR and AFTER, and the loose bytes above 0x7F form
  // both whole and broken UTF-8 characters.
  const std::string alphabet = "<>\n\r \tAaEHDWIRTFCL0123456789.\xC3\xA9\xE2\x95\xFF";
  // A fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    try {
      (void)ParseKeyScript(text);
    } catch (const KeyScriptError& error) {
      EXPECT_GE(error.line, 1);
      EXPECT_GE(error.column, 1);
    }
  }
}

}  // namespace
}  // namespace qf
