/*
 * Turns the text of a key script into a flat list of items, which the headless back end takes in
 * order. One pass walks the text: line breaks only move the position, a < opens a bracketed
 * command, and any other character becomes a key of one code page 437 byte. A timing mark yields
 * no item of its own; the parser holds it until the next key takes it. The first fault throws
 * KeyScriptError, so a caller gets the complete list or nothing.
 */
#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/text/ascii_case.h"
#include "platform/text/cp437.h"
#include "platform/text/decimal_text.h"
#include "platform/text/utf8_count.h"
#include "platform/headless/headless_backend.h"

namespace qf {

namespace {

struct NamedKey {
  const char* name;
  KeyString key;
};

// Built on the first call and kept. The names are upper case because ParseBracket upper-cases what
// it looks up. LT yields a <, which as a plain character would open a bracket.
const std::array<NamedKey, 26>& NamedKeys() {
  static const std::array<NamedKey, 26> keys = {{
      {"ENTER", KeyString(1, kEnter)},
      {"ESC", KeyString(1, kEsc)},
      {"BS", KeyString(1, kBackspace)},
      {"TAB", KeyString(1, kTab)},
      {"SPACE", " "},
      {"LT", "<"},
      {"F1", FunctionKey(1)},
      {"F2", FunctionKey(2)},
      {"F3", FunctionKey(3)},
      {"F4", FunctionKey(4)},
      {"F5", FunctionKey(5)},
      {"F6", FunctionKey(6)},
      {"F7", FunctionKey(7)},
      {"F8", FunctionKey(8)},
      {"F9", FunctionKey(9)},
      {"F10", FunctionKey(10)},
      {"UP", ExtendedKey(scan::Up)},
      {"DOWN", ExtendedKey(scan::Down)},
      {"LEFT", ExtendedKey(scan::Left)},
      {"RIGHT", ExtendedKey(scan::Right)},
      {"HOME", ExtendedKey(scan::Home)},
      {"END", ExtendedKey(scan::End)},
      {"PGUP", ExtendedKey(scan::PgUp)},
      {"PGDN", ExtendedKey(scan::PgDn)},
      {"INS", ExtendedKey(scan::Ins)},
      {"DEL", ExtendedKey(scan::Del)},
  }};
  return keys;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Signs, inner blanks and empty text give nullopt. A figure too big for 64 bits, such as
// 18446744073709551616, is refused through ec rather than wrapped.
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Digits with an optional decimal point: "2", "0.5", ".5", "3.".
std::optional<double> DecimalNumber(std::string_view text) {
  const auto point = text.find('.');
  // Without a point, find gives npos and substr takes the whole text: "2" splits into "2" and "",
  // ".5" into "" and "5".
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // all_of accepts an empty part, so "." and empty text have to be refused here.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // A second point lands in the fraction and fails: "1.2.3" leaves "2.3". Signs and exponents fail
  // here too.
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  double value = 0;
  const DecimalRead read = ReadDecimal(text.data(), text.data() + text.size(), value);
  if (read.error != std::errc{} || read.end != text.data() + text.size()) return std::nullopt;
  return value;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::vector<ScriptItem> Parse() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++pos_;
        ++line_;
        column_ = 1;
      } else if (c == '\r') {
        // The column stays put, so positions come out the same for CR LF and LF line ends.
        ++pos_;
      } else if (c == '<') {
        ParseBracket();
      } else {
        ParseCharacter();
      }
    }
    // Catches a timing mark that is the last thing in the script.
    RefuseDanglingTiming();
    return std::move(items_);
  }

 private:
  void ParseCharacter() {
    // Decoding moves pos_, so the column and byte offset of the character's start are kept for the
    // messages. Columns count characters, the offset counts bytes.
    const int column = column_;
    const std::size_t start = pos_;
    const auto ch = cp437::DecodeUtf8(text_, pos_);
    ++column_;
    if (!ch) throw KeyScriptError(line_, column, "malformed UTF-8 at byte " + std::to_string(start + 1));
    const auto byte = cp437::FromUnicode(*ch);
    if (!byte) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*ch));
      throw KeyScriptError(line_, column, std::string("character not in code page 437: ") + code);
    }
    AddKey(KeyString(1, static_cast<char>(*byte)));
  }

  // <NAME>, <CHR n>, <WAIT n>, <DUMP>, <AHEAD> or <AFTER n>, on one line.
  void ParseBracket() {
    const int column = column_;
    // Stopping at a line feed as well keeps a forgotten > from swallowing the lines below.
    const std::size_t close = text_.find_first_of(">\n", pos_);
    if (close == std::string_view::npos || text_[close] == '\n')
      throw KeyScriptError(line_, column, "unclosed <");
    const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    // column_ moves past the bracket before its content is checked, so the errors below use the
    // saved column instead.
    column_ += static_cast<int>(Utf8CharacterCount(text_.substr(pos_, close + 1 - pos_)));
    pos_ = close + 1;

    // For "< wait  0.5 >" the body is "wait  0.5", gap is 4, the name becomes "WAIT" and the
    // argument "0.5".
    const std::string_view body = Trim(inside);
    const std::size_t gap = std::find_if(body.begin(), body.end(), IsBlank) - body.begin();
    const std::string name = UpperCaseAscii(std::string(body.substr(0, gap)));
    const std::string_view argument = Trim(body.substr(gap));
    const std::string shown = "<" + std::string(inside) + ">";
    // Both are views into inside: the argument (or the name, when there is none) starts here.
    const char* argumentStart = argument.empty() ? body.data() : argument.data();
    // For <CHR 300> opening at column 5, the argument is 4 characters into inside, so 5 + 1 + 4
    // gives column 10, where the 3 stands.
    const int argumentColumn =
        column + 1 + static_cast<int>(Utf8CharacterCount(inside.substr(0, static_cast<std::size_t>(argumentStart - inside.data()))));

    if (name == "CHR" || name == "WAIT" || name == "AFTER") {
      if (name == "WAIT") {
        const auto seconds = DecimalNumber(argument);
        if (!seconds) throw KeyScriptError(line_, argumentColumn, "bad number in " + shown);
        ScriptItem item;
        item.kind = ScriptItem::Kind::Wait;
        item.seconds = *seconds;
        AddOther(item);
        return;
      }
      // A CHR key is one byte, hence the limit of 255. AFTER takes any 64-bit count; the back end
      // presses a key with a count of 0 at once, like an <AHEAD> key.
      const auto number = WholeNumber(argument);
      if (!number || (name == "CHR" && *number > 255))
        throw KeyScriptError(line_, argumentColumn, "bad number in " + shown);
      if (name == "CHR") {
        AddKey(KeyString(1, static_cast<char>(*number)));
      } else {
        SetTiming(ScriptItem::Timing::After, *number, column, "<AFTER>");
      }
      return;
    }
    // The remaining names take no argument, so <F1 2> is refused as a whole instead of being read
    // as F1.
    if (!argument.empty()) throw KeyScriptError(line_, column, "unknown key name " + shown);
    if (name == "DUMP") {
      ScriptItem item;
      item.kind = ScriptItem::Kind::Dump;
      AddOther(item);
      return;
    }
    if (name == "AHEAD") {
      SetTiming(ScriptItem::Timing::Ahead, 0, column, "<AHEAD>");
      return;
    }
    for (const auto& named : NamedKeys()) {
      if (name == named.name) {
        AddKey(named.key);
        return;
      }
    }
    throw KeyScriptError(line_, column, "unknown key name " + shown);
  }

  // A second mark may not replace one that no key has taken: <AHEAD><AFTER 3>x fails at the
  // position of <AHEAD>. Lines count from 1, so a timingLine_ of 0 means that no mark is pending.
  void SetTiming(ScriptItem::Timing timing, std::uint64_t checkPoints, int column, const std::string& name) {
    RefuseDanglingTiming();
    timing_ = timing;
    checkPoints_ = checkPoints;
    timingLine_ = line_;
    timingColumn_ = column;
    timingName_ = name;
  }

  // The key takes the pending timing and clears it, so a mark covers one key: <AHEAD>ab gives a
  // the timing Ahead and b AtIdle.
  void AddKey(KeyString key) {
    ScriptItem item;
    item.key = std::move(key);
    item.timing = timing_;
    item.checkPoints = checkPoints_;
    items_.push_back(std::move(item));
    timing_ = ScriptItem::Timing::AtIdle;
    checkPoints_ = 0;
    timingLine_ = 0;
  }

  void AddOther(ScriptItem item) {
    // Waits and snapshots carry no timing, so a mark right before one is an error.
    RefuseDanglingTiming();
    items_.push_back(std::move(item));
  }

  // <AHEAD> and <AFTER n> belong to the key after them.
  void RefuseDanglingTiming() const {
    if (timingLine_ != 0) throw KeyScriptError(timingLine_, timingColumn_, timingName_ + " is not followed by a key");
  }

  // A view, so the script text must outlive the parser; ParseKeyScript does its whole parse within
  // one expression.
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::vector<ScriptItem> items_;
  // A pending <AHEAD> or <AFTER n> for the next key, and where it stood.
  ScriptItem::Timing timing_ = ScriptItem::Timing::AtIdle;
  std::uint64_t checkPoints_ = 0;
  int timingLine_ = 0;
  int timingColumn_ = 0;
  std::string timingName_;
};

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view text) { return Parser(text).Parse(); }

}  // namespace qf
