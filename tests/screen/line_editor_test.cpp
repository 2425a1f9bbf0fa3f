// The line editor in a 25-column field at row 11, column 33, as the search window uses it.
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_machine.h"

namespace qf::test {
namespace {

// The field covers columns 33 to 57; column 58 is the first cell after it, where the cursor can
// stand only when the text fills the field.
constexpr int kRow = 11, kCol = 33, kMax = 25;
const std::string kShort = "tone 2000 0.2";
// Expected for Backspace at the field's first column; the other refusals in these tests give the
// short tone.
const std::string kLong = "tone 2000 0.3";

struct Edit {
  std::string text;
  // The key that ended the edit, as EditLine hands it back.
  KeyString key;
  std::vector<std::string> sounds;
  int cursorCol = 0;
  std::string field;  // the field's 25 cells after the edit
  std::string status;
};

// EditLine takes the field's place from the cursor, so Locate must come before it. It changes the
// text in place, here the helper's own copy. Of the four numbers, 1 and 2 colour the pad, 3 and 4
// the text, foreground before background; the last argument is the pad character.
Edit RunEdit(std::string text, const std::function<void(FakeProgram&)>& keys, std::string recall = "") {
  FakeProgram fake;
  fake.p.recallText = recall;
  keys(fake);
  fake.m.console.Locate(kRow, kCol);
  KeyString key;
  EditLine(fake.p, text, kMax, key, 1, 2, 3, 4, '\xB1');
  return {text, key, fake.backend.sounds, fake.m.console.Col(), fake.Row(kRow).substr(kCol - 1, kMax),
          fake.Row(25)};
}

// Exactly kMax letters, without Z, so a Z in a result can only have come from a further key.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 letters

// An edit that the keys end with Enter: the text, sounds and cursor column it leaves.
struct EnterCase {
  const char* name;
  std::string start;
  std::function<void(FakeProgram&)> keys;
  std::string want;
  std::vector<std::string> sounds;
  int cursorCol;
};

// One recall text serves all the cases. The check of the key proves that Enter ended the edit, not
// some earlier key of the script.
void ExpectEdits(const std::vector<EnterCase>& cases, const std::string& recall = "") {
  for (const EnterCase& c : cases) {
    const Edit e = RunEdit(c.start, c.keys, recall);
    EXPECT_EQ(e.text, c.want) << c.name;
    EXPECT_EQ(e.sounds, c.sounds) << c.name;
    EXPECT_EQ(e.cursorCol, c.cursorCol) << c.name;
    EXPECT_EQ(e.key, std::string(1, kEnter)) << c.name;
  }
}

// A full field has two end positions. Typing the 25th letter leaves the cursor on column 57, where
// another letter replaces the last one; End goes on to column 58, where a letter is refused and
// the text stays. Both sound the short tone. With insert on, z typed at column 35 pushes the Y out
// and leaves the cursor on 36.
TEST(EditLine, EdgesOfAFullField) {
  const std::vector<EnterCase> cases = {
      {"typing fills the field", "", [](FakeProgram& f) { f.Type(kAlphabet); f.Key(kEnter); }, kAlphabet, {}, 57},
      {"a 26th letter replaces the 25th", "",
       [](FakeProgram& f) { f.Type(kAlphabet + "Z"); f.Key(kEnter); }, kAlphabet.substr(0, 24) + "Z", {kShort}, 57},
      {"End and a letter in a full field", kAlphabet,
       [](FakeProgram& f) { f.Press(scan::End); f.Type("Z"); f.Key(kEnter); }, kAlphabet, {kShort}, 58},
      {"insert in the middle drops the last", kAlphabet,
       [](FakeProgram& f) { f.Press(scan::Ins); f.Press(scan::Right); f.Press(scan::Right); f.Type("z"); f.Key(kEnter); },
       "ABzCDEFGHIJKLMNOPQRSTUVWX", {kShort}, 36},
      {"Backspace on the last column", "",
       [](FakeProgram& f) { f.Type(kAlphabet); f.Key(kBackspace); f.Key(kEnter); }, kAlphabet.substr(0, 24), {}, 57},
      // The cursor stays on the last column: the next Backspace takes the next letter from the
      // end, and a letter typed there is appended.
      {"two Backspaces on the last column", "",
       [](FakeProgram& f) { f.Type(kAlphabet); f.Key(kBackspace); f.Key(kBackspace); f.Key(kEnter); },
       kAlphabet.substr(0, 23), {}, 57},
      {"Backspace then a letter", "",
       [](FakeProgram& f) { f.Type(kAlphabet); f.Key(kBackspace); f.Type("z"); f.Key(kEnter); },
       kAlphabet.substr(0, 24) + "z", {}, 57},
      {"Del under the 24th letter of a full field", kAlphabet,
       [](FakeProgram& f) { for (int i = 0; i < 23; ++i) f.Press(scan::Right); f.Press(scan::Del); f.Key(kEnter); },
       kAlphabet.substr(0, 23) + "Y", {}, 56},
      {"Right at the last column", "",
       [](FakeProgram& f) { for (int i = 0; i < 25; ++i) f.Press(scan::Right); f.Key(kEnter); }, "", {kShort}, 57},
      // End in a full field stands after the field; Right goes no further.
      {"Right after End in a full field", kAlphabet,
       [](FakeProgram& f) { f.Press(scan::End); f.Press(scan::Right); f.Press(scan::Right); f.Key(kEnter); }, kAlphabet,
       {kShort, kShort}, 58},
      // Far after a short text too, Backspace on the last column takes the text's last letter.
      {"Backspace on the last column after a short text", "ABC",
       [](FakeProgram& f) { for (int i = 0; i < 24; ++i) f.Press(scan::Right); f.Key(kBackspace); f.Key(kEnter); }, "AB",
       {}, 57},
      {"four Backspaces on the last column after a short text", "ABC",
       [](FakeProgram& f) {
         // From column 33, 24 steps reach column 57, far past the three letters: Right is not held
         // back by the end of the text.
         for (int i = 0; i < 24; ++i) f.Press(scan::Right);
         // Three of these empty the text; the fourth finds nothing to take and stays silent, as
         // the long tone belongs to the first column.
         for (int i = 0; i < 4; ++i) f.Key(kBackspace);
         f.Key(kEnter);
       },
       "", {}, 57},
  };
  ExpectEdits(cases);
}

// Unlike typed letters, a paste never replaces the last letter again and again, nor pushes text
// out: what does not fit is dropped with one tone. From column 53, five of eight digits fit, up to
// column 57. With insert on, five letters leave room for 20 of the 23 x's, so BCDE survives and
// the cursor stops at 34 + 20 = 54.
TEST(EditLine, APasteIsTypedAsFarAsTheFieldGoes) {
  const std::vector<EnterCase> cases = {
      {"a paste that fits", "", [](FakeProgram& f) { f.Paste("386SX 4MB"); f.Type("!"); f.Key(kEnter); }, "386SX 4MB!", {}, 43},
      {"past the end: dropped with one tone, the last letter kept", "",
       [](FakeProgram& f) { f.Paste(kAlphabet + "ZZZZ"); f.Key(kEnter); }, kAlphabet, {kShort}, 57},
      {"over the text from its middle", kAlphabet,
       [](FakeProgram& f) { for (int i = 0; i < 20; ++i) f.Press(scan::Right); f.Paste("12345678"); f.Key(kEnter); },
       "ABCDEFGHIJKLMNOPQRST12345", {kShort}, 57},
      {"insert never pushes out the text after the cursor", "ABCDE",
       [](FakeProgram& f) { f.Press(scan::Ins); f.Press(scan::Right); f.Paste(std::string(23, 'x')); f.Key(kEnter); },
       "A" + std::string(20, 'x') + "BCDE", {kShort}, 54},
      {"a backslash at the start is a character", "old", [](FakeProgram& f) { f.Paste("\\ab"); f.Key(kEnter); }, "\\ab", {}, 36},
      {"a pasted ~ is a character", "", [](FakeProgram& f) { f.Paste("~x"); f.Key(kEnter); }, "~x", {}, 35},
      {"characters the terminal lost: one tone", "", [](FakeProgram& f) { f.Paste("ab", true); f.Key(kEnter); }, "ab", {kShort}, 35},
      {"a text longer than the field takes none", kAlphabet + "Z",
       [](FakeProgram& f) { f.Paste("x"); f.Key(kEnter); }, kAlphabet + "Z", {kShort}, 33},
  };
  // The recall text is set so that a pasted backslash taken for the recall key would show: the
  // result would hold 386SX instead of the backslash.
  ExpectEdits(cases, "386SX");
}

TEST(EditLine, TakesTheLettersOfTheDataAndNoControlCodes) {
  // ü, £, the no-break space (a blank), then codes 14 and 127, which are no letters.
  const Edit e = RunEdit("", [](FakeProgram& f) { f.Type("m\x81ller\x9C\xFF" "a\x0E\x7F"); f.Key(kEnter); });
  // Code 255 is stored as an ordinary blank, while 14 and 127 leave no gap: nine characters in
  // all.
  EXPECT_EQ(e.text, "m\x81ller\x9C a");
  // The screen is checked as well, so what is shown and what is stored cannot differ.
  EXPECT_EQ(e.field.substr(0, 9), "m\x81ller\x9C a");
}

// Typing replaces unless insert is on. In "TURBO AT 286" the first Tab reaches the A and the
// second the 2; the third finds no further word and stays there silently, so the 9 replaces the 2.
// A recall replaces the old text whole, without its trailing blanks.
TEST(EditLine, MovingDeletingAndRecalling) {
  struct Case {
    const char* name;
    std::string start;
    std::function<void(FakeProgram&)> keys;
    std::string want;
    std::vector<std::string> sounds;
    // Left empty, it stands for a program where no edit was confirmed yet; a backslash at the
    // start then empties the field.
    std::string recall = "";
  };
  const Case cases[] = {
      {"Del under C", "ABCDE", [](FakeProgram& f) { f.Press(scan::Right); f.Press(scan::Right); f.Press(scan::Del); f.Key(kEnter); },
       "ABDE", {}},
      {"Backspace in the middle", "ABCDE",
       [](FakeProgram& f) { f.Press(scan::Right); f.Press(scan::Right); f.Key(kBackspace); f.Key(kEnter); }, "ACDE", {}},
      {"Tab jumps to the next word", "TURBO AT 286", [](FakeProgram& f) { f.Key(kTab); f.Type("X"); f.Key(kEnter); },
       "TURBO XT 286", {}},
      {"Tab after the last blank", "TURBO AT 286",
       [](FakeProgram& f) { f.Key(kTab); f.Key(kTab); f.Key(kTab); f.Type("9"); f.Key(kEnter); }, "TURBO AT 986", {}},
      {"Left and Backspace at the start", "AB", [](FakeProgram& f) { f.Press(scan::Left); f.Key(kBackspace); f.Key(kEnter); },
       "AB", {kShort, kLong}},
      {"Home, End and append", "AB", [](FakeProgram& f) { f.Press(scan::End); f.Type("C"); f.Press(scan::Home); f.Type("x"); f.Key(kEnter); },
       "xBC", {}},
      {"recall at the first position", "old", [](FakeProgram& f) { f.Type("\\"); f.Key(kEnter); }, "386SX", {}, "386SX  "},
      {"backslash elsewhere is typed", "", [](FakeProgram& f) { f.Type("A\\"); f.Key(kEnter); }, "A\\", {}, "386SX"},
      {"recall before any confirmed edit", "old", [](FakeProgram& f) { f.Type("\\"); f.Key(kEnter); }, "", {}},
      {"other special keys are ignored", "AB", [](FakeProgram& f) { f.Press(scan::F7); f.Key(kEnter); }, "AB", {}},
  };
  for (const Case& c : cases) {
    const Edit e = RunEdit(c.start, c.keys, c.recall);
    EXPECT_EQ(e.text, c.want) << c.name;
    EXPECT_EQ(e.sounds, c.sounds) << c.name;
  }
}

// Esc leaves its own character at the end of the text, so the text alone shows that the edit was
// given up. The four movement keys leave the text as typed, and only the returned key tells them
// apart.
TEST(EditLine, KeysThatEndTheEdit) {
  const std::pair<KeyString, std::string> cases[] = {
      {std::string(1, kEsc), std::string("ab\x1b")},
      {ExtendedKey(scan::Down), "ab"},
      {ExtendedKey(scan::Up), "ab"},
      {ExtendedKey(scan::PgUp), "ab"},
      {ExtendedKey(scan::PgDn), "ab"},
  };
  for (const auto& [key, want] : cases) {
    // The key goes into the queue as it is, since a case may hold a plain or an extended key.
    // Capturing it by reference is enough: the lambda runs before RunEdit returns.
    const Edit e = RunEdit("", [&pressed = key](FakeProgram& f) { f.Type("ab"); f.backend.keys.push_back(pressed); });
    EXPECT_EQ(e.text, want);
    EXPECT_EQ(e.key, key);
  }
}

// Both edits run on one machine, because the recall text lives in the program and has to outlast
// an edit. Enter alone is enough to store it, even with nothing typed.
TEST(EditLine, EnterKeepsTheLastNonBlankText) {
  FakeProgram fake;
  KeyString key;
  std::string text = "386SX";
  fake.Key(kEnter);
  fake.m.console.Locate(kRow, kCol);
  EditLine(fake.p, text, kMax, key, 1, 2, 3, 4, '\xB1');
  EXPECT_EQ(fake.p.recallText, "386SX");
  // Three blanks confirmed with Enter must not overwrite the stored 386SX.
  text = "   ";
  fake.Key(kEnter);
  fake.m.console.Locate(kRow, kCol);
  EditLine(fake.p, text, kMax, key, 1, 2, 3, 4, '\xB1');
  EXPECT_EQ(fake.p.recallText, "386SX");
}

TEST(EditLine, FieldShowsTextThenPadInTheirColours) {
  FakeProgram fake;
  fake.Type("ab");
  fake.Press(scan::Ins);
  fake.Key(kEnter);
  fake.m.console.Locate(kRow, kCol);
  std::string text;
  KeyString key;
  EditLine(fake.p, text, kMax, key, 1, 2, 3, 4, '\xB1');
  const Console& con = fake.m.console;
  EXPECT_EQ(fake.Row(kRow).substr(kCol - 1, kMax), "ab" + std::string(23, '\xB1'));
  // An attribute is background times 16 plus foreground: 4 * 16 + 3 = 67 for the text, and 2 * 16
  // + 1 = 33 for the pad that starts after its two letters.
  EXPECT_EQ(con.At(kRow, kCol).attr, 4 * 16 + 3);
  EXPECT_EQ(con.At(kRow, kCol + 2).attr, 2 * 16 + 1);
  // Columns 58 to 62, just after the field, must stay blank: the pad ends at column 57.
  EXPECT_EQ(fake.Row(kRow).substr(kCol + kMax - 1, 5), "     ");
  // Ins was pressed before Enter; the block cursor and the message on row 25 are both still there
  // when the edit returns.
  EXPECT_TRUE(con.CursorBlock());
  EXPECT_NE(fake.Row(25).find("Insert is ON"), std::string::npos);
}

TEST(EditLine, InsertModeEndsWithTheEdit) {
  // The second Ins turns insert off again, so x replaces the A. With insert still on, the text
  // would be "xAB".
  const Edit on = RunEdit("AB", [](FakeProgram& f) { f.Press(scan::Ins); f.Press(scan::Ins); f.Type("x"); f.Key(kEnter); });
  EXPECT_EQ(on.text, "xB");
  EXPECT_NE(on.status.find("Insert is OFF"), std::string::npos);
  // Without Ins an edit starts by replacing, which gives the same "xB".
  const Edit fresh = RunEdit("AB", [](FakeProgram& f) { f.Type("x"); f.Key(kEnter); });
  EXPECT_EQ(fresh.text, "xB");
}

}  // namespace
}  // namespace qf::test
