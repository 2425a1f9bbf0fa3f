/*
 * Feeds raw terminal bytes to the key decoder and compares what comes out with tables of expected
 * results. StringSource hands out the bytes of a string, and DecodeAll calls Next until they are
 * used up, turning keys, breaks, redraws and mouse reports into strings that a table row can list
 * side by side. The tests of refused characters and of pastes call Next themselves, because they
 * check the kind and the paste's own fields, which DecodeAll does not pass on. The end of the
 * string plays the part of a keyboard gone quiet.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qf {
namespace {

// Get answers nothing at the end instead of waiting, which lets a row such as "Esc alone" end
// right after the ESC byte.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::uint8_t> Get() override {
    if (pos_ >= bytes_.size()) return std::nullopt;
    // The cast keeps bytes above 127 positive where char is signed: "\xc3" comes out as 195.
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  // The argument is ignored and the position just steps back, so only the byte that Get returned
  // last may be put back. After a Get that returned nothing the position has not moved, and an
  // Unget would replay an older byte.
  void Unget(std::uint8_t) override { --pos_; }
  bool Done() const { return pos_ >= bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Every key the bytes make, in order; a break shows as "BREAK", Ctrl-L as "REDRAW" and a mouse
// report as "MOUSE button row col" and "press" or "release".
std::vector<KeyString> DecodeAll(const KeyDecoder& decoder, const std::string& bytes) {
  StringSource in(bytes);
  std::vector<KeyString> keys;
  // Ends only because Next takes at least one byte each time; a decoder that put back all it read
  // would loop here for ever. Results of other kinds add nothing to the list, so a skipped
  // sequence shows only by its absence.
  while (!in.Done()) {
    const DecodedKey decoded = decoder.Next(in);
    if (decoded.kind == DecodedKey::Kind::Key) keys.push_back(decoded.key);
    if (decoded.kind == DecodedKey::Kind::Break) keys.push_back("BREAK");
    if (decoded.kind == DecodedKey::Kind::Redraw) keys.push_back("REDRAW");
    if (decoded.kind == DecodedKey::Kind::Mouse) {
      const MouseReport& m = decoded.mouse;
      // The bytes carry the column before the row, while the text has the row first: ESC [ < 0 ;
      // 12 ; 1 M becomes "MOUSE 0 1 12 press".
      keys.push_back("MOUSE " + std::to_string(m.button) + " " + std::to_string(m.row) + " " + std::to_string(m.col) +
                     (m.press ? " press" : " release"));
    }
  }
  return keys;
}

const KeyString kUp = ExtendedKey(scan::Up), kHome = ExtendedKey(scan::Home), kEnd = ExtendedKey(scan::End);
const KeyString kEscKey(1, kEsc), kBs(1, kBackspace), kEnterKey(1, kEnter);

// The name is printed when a row fails; the bytes are a std::string so that a row can hold a NUL,
// given an explicit length.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<KeyString> keys;
};

TEST(KeyDecoder, TurnsTerminalBytesIntoKeyStrings) {
  // Some literals are split, as in "\x1b" "1", because a hex escape swallows every hex digit after
  // it. In the legacy mouse reports each of the three bytes is its value plus 32, button first,
  // then column, then row: 'a' (97) is button 65, \x80 (128) is column 96 and \x21 (33) is row 1.
  // Rows that end in an ordinary letter check that the decoder stops skipping at the right byte.
  const std::vector<Case> cases = {
      {"F1-F4 in SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4)}},
      {"F5-F10 in CSI form", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {FunctionKey(5), FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10)}},
      {"rxvt F1", "\x1b[11~", {FunctionKey(1)}},
      {"Linux console F1 and F5", "\x1b[[A\x1b[[E", {FunctionKey(1), FunctionKey(5)}},
      {"arrows in both cursor modes", "\x1b[A\x1bOA\x1b[D\x1bOC",
       {kUp, kUp, ExtendedKey(scan::Left), ExtendedKey(scan::Right)}},
      {"Home variants", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {kHome, kHome, kHome, kHome}},
      {"End variants", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {kEnd, kEnd, kEnd, kEnd}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {ExtendedKey(scan::PgUp), ExtendedKey(scan::PgDn), ExtendedKey(scan::Ins), ExtendedKey(scan::Del)}},
      {"Esc alone", "\x1b", {kEscKey}},
      {"Alt+1, Alt+9 and Alt+0 as F1, F9 and F10", "\x1b" "1\x1b" "9\x1b" "0", {FunctionKey(1), FunctionKey(9), FunctionKey(10)}},
      {"Alt+letter as the PC sends it", "\x1bx\x1bQ\x1bm\x1b=", {ExtendedKey(45), ExtendedKey(16), ExtendedKey(50), ExtendedKey(131)}},
      {"Alt with a key the PC has no code for", "\x1b;a", {"a"}},
      {"Esc twice, Esc and Enter", "\x1b\x1b\x1b\r", {kEscKey, kEscKey, kEscKey, kEnterKey}},
      {"Alt+O, not the start of a sequence", "\x1bO", {ExtendedKey(24)}},
      {"Alt+[, not the start of a sequence", "\x1b[", {}},
      {"both Backspace codes", "\x7f\x08", {kBs, kBs}},
      {"Enter as CR or LF, and Tab", "\r\n\t", {kEnterKey, kEnterKey, "\t"}},
      {"keypad Enter and digit in application mode", "\x1bOM\x1bOq", {kEnterKey, "1"}},
      {"Ctrl-C is the break key", "a\x03", {"a", "BREAK"}},
      {"NUL makes no key", std::string("\0b", 2), {"b"}},
      {"UTF-8 letters to code page 437", "\xc3\xa9\xc3\xbc\xc2\xa3", {"\x82", "\x81", "\x9c"}},
      {"a character the code page lacks", "\xe2\x82\xac" "a", {"a"}},
      {"a stray continuation byte", "\x80" "a", {"a"}},
      {"a cut-short UTF-8 character keeps the next key", "\xc3" "A", {"A"}},
      {"a modified arrow is skipped whole", "\x1b[1;5Aa", {"a"}},
      {"a runaway sequence is skipped whole", "\x1b[" + std::string(100, '1') + "~b", {"b"}},
      {"a control byte inside a sequence is its own key", "\x1b[1\r", {kEnterKey}},
      {"also right after ESC O (Alt+O then) or the console's ESC [ [", "\x1bO\x1b\x1b[[\r",
       {ExtendedKey(24), kEscKey, kEnterKey}},
      {"Ctrl-L is a redraw, not a key", "a\x0c", {"a", "REDRAW"}},
      {"extended mouse reports", "\x1b[<0;12;1M\x1b[<0;12;1m\x1b[<65;3;200M",
       {"MOUSE 0 1 12 press", "MOUSE 0 1 12 release", "MOUSE 65 200 3 press"}},
      {"a modifier is not another button; a motion is no press", "\x1b[<16;5;1M\x1b[<32;5;1M",
       {"MOUSE 0 1 5 press", "MOUSE 0 1 5 release"}},
      {"legacy mouse reports", "\x1b[M !!\x1b[M#!!\x1b[Ma\x80\x21", {"MOUSE 0 1 1 press", "MOUSE 3 1 1 release", "MOUSE 65 1 96 press"}},
      {"a broken mouse report makes no key and keeps the next", "\x1b[<0;1M\x1b[<1;2;3;4Ma\x1b[M\r",
       {"a", kEnterKey}},
  };
  // One constant decoder serves all the rows: nothing of one row may carry over to the next, since
  // each has its own source.
  const KeyDecoder decoder;
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(decoder, c.bytes), c.keys) << c.what;
}

// Looks at the kind as well as the key, because a refused character and bytes that mean nothing
// would look the same in DecodeAll's list.
TEST(KeyDecoder, RefusesCharactersTheProgramCannotTake) {
  struct Typed {
    const char* what;
    std::string bytes;
    DecodedKey::Kind kind;
    KeyString key;
  };
  const Typed cases[] = {
      {"a letter of the code page", "\xc3\xbc", DecodedKey::Kind::Key, "\x81"},
      {"the no-break space is a blank", "\xc2\xa0", DecodedKey::Kind::Key, " "},
      {"the note, glyph of 13, is no Enter", "\xe2\x99\xaa", DecodedKey::Kind::Refused, ""},
      {"the arrow, glyph of 27, is no Esc", "\xe2\x86\x90", DecodedKey::Kind::Refused, ""},
      {"the house, glyph of 127", "\xe2\x8c\x82", DecodedKey::Kind::Refused, ""},
      {"the euro, which the code page lacks", "\xe2\x82\xac", DecodedKey::Kind::Refused, ""},
  };
  const KeyDecoder decoder;
  for (const Typed& c : cases) {
    StringSource in(c.bytes);
    const DecodedKey decoded = decoder.Next(in);
    EXPECT_EQ(decoded.kind, c.kind) << c.what;
    EXPECT_EQ(decoded.key, c.key) << c.what;
    // One call must take the whole character. A UTF-8 byte left behind, say two of the euro's
    // three, would be read as further input.
    EXPECT_TRUE(in.Done()) << c.what;
  }
}

// Inside a paste the decoder gives text and no keys, so a pasted line end cannot act as Enter nor
// an ESC byte as Esc.
TEST(KeyDecoder, ABracketedPasteIsTextNotKeys) {
  struct Pasted {
    const char* what;
    std::string bytes;  // after the start marker
    std::string text;
    bool cut;
  };
  // The flag cut tells that characters were lost: true for the euro and the note, false for
  // dropped control bytes or a missing end marker. The row with the NUL gives its length, 15,
  // since the literal would otherwise end there; ESC, NUL, 3 and 127 go, and "[A" stays as plain
  // text.
  const Pasted cases[] = {
      {"plain text", "Ashgrove 386SX\x1b[201~", "Ashgrove 386SX", false},
      {"line ends and tabs inside: one blank each; at the end: nothing", "a\r\nb\nc\td\r\n\t\x1b[201~", "a b c d", false},
      {"control bytes are dropped, keys are not made", std::string("a\x1b\x00\x03\x1b[A\x7f" "b\x1b[201~", 15), "a[Ab", false},
      {"letters, the no-break space; the euro and a note are lost", "m\xc3\xbcller\xc2\xa0\xe2\x82\xac\xe2\x99\xaa\x1b[201~",
       "m\x81ller ", true},
      {"an end marker that never comes", "abc", "abc", false},
      {"a broken end marker is text", "a\x1b[201x\x1b[201~", "a[201x", false},
  };
  const KeyDecoder decoder;
  for (const Pasted& c : cases) {
    // The CR stands outside the paste and must come back as Enter. In the row without an end
    // marker it belongs to the paste and vanishes as a trailing line end.
    StringSource in("\x1b[200~" + c.bytes + "\r");
    const DecodedKey decoded = decoder.Next(in);
    EXPECT_EQ(decoded.kind, DecodedKey::Kind::Paste) << c.what;
    EXPECT_EQ(decoded.pasted.text, c.text) << c.what;
    EXPECT_EQ(decoded.pasted.cut, c.cut) << c.what;
    // What follows the paste is keys again (for the paste without an end, its last line end).
    if (c.text != "abc") {
      EXPECT_EQ(decoder.Next(in).key, kEnterKey) << c.what;
    }
  }
}

TEST(KeyDecoder, APasteKeepsAtMost64KiB) {
  const KeyDecoder decoder;
  // The paste is 1,048,576 characters against a limit of 65,536. The surplus has to be read and
  // thrown away up to the end marker, or the remaining x's would arrive as typed keys; the final y
  // shows that they do not.
  StringSource in("\x1b[200~" + std::string(1 << 20, 'x') + "\x1b[201~" + "y");
  const DecodedKey decoded = decoder.Next(in);
  EXPECT_EQ(decoded.pasted.text, std::string(64 * 1024, 'x'));
  EXPECT_TRUE(decoded.pasted.cut);
  EXPECT_EQ(decoder.Next(in).key, "y");
}

TEST(KeyDecoder, TakesTheTerminalsOwnSequences) {
  KeyDecoder decoder;
  decoder.Define("\x1b[99~", FunctionKey(5));
  // A defined sequence wins over the built-in meaning: ESC [ A is Up in the table above and Down
  // here.
  decoder.Define("\x1b[A", ExtendedKey(scan::Down));
  decoder.Define("x", FunctionKey(1));  // not an escape sequence: ignored
  EXPECT_EQ(DecodeAll(decoder, "\x1b[99~\x1b[Ax"), (std::vector<KeyString>{FunctionKey(5), ExtendedKey(scan::Down), "x"}));
}

TEST(KeyDecoder, SingleByteLocaleIgnoresBytesItCannotRead) {
  // The tests run in the C locale, where bytes above 127 are no character.
  const KeyDecoder decoder(false);
  // The z must still arrive: the unreadable byte is dropped without taking the next one along.
  EXPECT_EQ(DecodeAll(decoder, "\xe9z"), (std::vector<KeyString>{"z"}));
}

}  // namespace
}  // namespace qf
