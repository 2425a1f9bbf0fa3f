#include "platform/terminal/key_decoder.h"

#include <cwchar>
#include <string_view>

#include "platform/text/ascii_case.h"
#include "platform/text/cp437.h"

namespace qf {
namespace {

constexpr std::uint8_t kEscByte = 27;
constexpr std::uint8_t kBreakByte = 3;  // Ctrl-C in raw mode
constexpr std::uint8_t kRedrawByte = 12;  // Ctrl-L
constexpr std::uint8_t kDeleteByte = 127;
constexpr std::size_t kLongestSequence = 32;

DecodedKey Key(KeyString key) { return {DecodedKey::Kind::Key, std::move(key), {}, {}}; }
DecodedKey Key(char ch) { return Key(KeyString(1, ch)); }

// Sequences that xterm, VT220, rxvt, the Linux console, screen and tmux send, in either cursor
// mode, so that keys work whatever the terminal type claims.
struct Builtin {
  const char* sequence;  // after ESC
  int scanCode;          // 0: an ordinary key
  char ch;
};
constexpr Builtin kBuiltins[] = {
    {"OP", scan::F1, 0},    {"OQ", scan::F2, 0},    {"OR", scan::F3, 0},    {"OS", scan::F4, 0},
    {"[11~", scan::F1, 0},  {"[12~", scan::F2, 0},  {"[13~", scan::F3, 0},  {"[14~", scan::F4, 0},
    {"[[A", scan::F1, 0},   {"[[B", scan::F2, 0},   {"[[C", scan::F3, 0},   {"[[D", scan::F4, 0},
    {"[[E", scan::F5, 0},   {"[15~", scan::F5, 0},  {"[17~", scan::F6, 0},  {"[18~", scan::F7, 0},
    {"[19~", scan::F8, 0},  {"[20~", scan::F9, 0},  {"[21~", scan::F10, 0},
    {"[A", scan::Up, 0},    {"[B", scan::Down, 0},  {"[C", scan::Right, 0}, {"[D", scan::Left, 0},
    {"OA", scan::Up, 0},    {"OB", scan::Down, 0},  {"OC", scan::Right, 0}, {"OD", scan::Left, 0},
    {"[H", scan::Home, 0},  {"OH", scan::Home, 0},  {"[1~", scan::Home, 0}, {"[7~", scan::Home, 0},
    {"[F", scan::End, 0},   {"OF", scan::End, 0},   {"[4~", scan::End, 0},  {"[8~", scan::End, 0},
    {"[5~", scan::PgUp, 0}, {"[6~", scan::PgDn, 0}, {"[2~", scan::Ins, 0},  {"[3~", scan::Del, 0},
    // The numeric keypad in application mode.
    {"OM", 0, kEnter}, {"Oj", 0, '*'}, {"Ok", 0, '+'}, {"Om", 0, '-'}, {"On", 0, '.'}, {"Oo", 0, '/'},
    {"Op", 0, '0'},    {"Oq", 0, '1'}, {"Or", 0, '2'}, {"Os", 0, '3'}, {"Ot", 0, '4'}, {"Ou", 0, '5'},
    {"Ov", 0, '6'},    {"Ow", 0, '7'}, {"Ox", 0, '8'}, {"Oy", 0, '9'},
};

// The PC's scan codes of the letter keys, which it sends with Alt held.
int LetterScanCode(char letter) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirstCode[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(letter);
    if (at != std::string_view::npos) return kFirstCode[row] + static_cast<int>(at);
  }
  return 0;
}

// Alt held with a key: a letter gives the PC's extended key for it, as do - and =; nothing
// else has one.
DecodedKey AltKey(std::uint8_t b) {
  if (b == '-') return Key(ExtendedKey(130));
  if (b == '=') return Key(ExtendedKey(131));
  const char lower = LowerCaseAscii(static_cast<char>(b));
  if (const int code = LetterScanCode(lower)) return Key(ExtendedKey(code));
  return {};
}

bool IsControlByte(std::uint8_t b) { return b < 32 || b == kDeleteByte; }

// The markers around a bracketed paste, after ESC.
constexpr std::string_view kPasteStart = "[200~";
constexpr std::string_view kPasteEnd = "[201~";
// Whether the bytes after an ESC are the paste's end marker; takes them if so, else puts back
// what it took.
bool AtPasteEnd(ByteSource& in) {
  std::size_t matched = 0;
  while (matched < kPasteEnd.size()) {
    const auto next = in.Get();
    if (!next) break;
    if (*next != static_cast<std::uint8_t>(kPasteEnd[matched])) {
      in.Unget(*next);
      break;
    }
    ++matched;
  }
  if (matched == kPasteEnd.size()) return true;
  while (matched > 0) in.Unget(static_cast<std::uint8_t>(kPasteEnd[--matched]));
  return false;
}
bool IsCsiParameter(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool IsCsiFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The shift, meta and control bits of a mouse report's button; 32 marks a motion.
constexpr int kMouseModifiers = 4 | 8 | 16;
constexpr int kMouseMotion = 32;
constexpr int kLegacyRelease = 3;

int MouseButton(int value) { return value & ~(kMouseModifiers | kMouseMotion); }

// A report of the button value the terminal sent (modifier and motion bits left out); a motion
// is no press.
DecodedKey MouseKey(int value, int col, int row, bool released) {
  DecodedKey decoded{DecodedKey::Kind::Mouse, {}, {}, {}};
  decoded.mouse.button = MouseButton(value);
  decoded.mouse.col = col;
  decoded.mouse.row = row;
  decoded.mouse.press = !released && (value & kMouseMotion) == 0;
  return decoded;
}

// "[<button;col;row" and M (pressed) or m (released), as the terminal's extended reports come.
DecodedKey ExtendedMouse(const std::string& sequence) {
  int values[3] = {0, 0, 0};
  int index = 0;
  for (std::size_t i = 2; i + 1 < sequence.size(); ++i) {
    const char c = sequence[i];
    if (c == ';') {
      if (++index > 2) return {};
    } else if (c >= '0' && c <= '9') {
      if (values[index] > 100000) return {};
      values[index] = values[index] * 10 + (c - '0');
    } else {
      return {};
    }
  }
  if (index != 2) return {};
  return MouseKey(values[0], values[1], values[2], sequence.back() == 'm');
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (const Builtin& b : kBuiltins) {
    sequences_[b.sequence] = b.scanCode != 0 ? ExtendedKey(b.scanCode) : KeyString(1, b.ch);
  }
}

void KeyDecoder::Define(const std::string& sequence, const KeyString& key) {
  if (sequence.size() < 2 || sequence[0] != static_cast<char>(kEscByte)) return;
  sequences_[sequence.substr(1)] = key;
}

DecodedKey KeyDecoder::Next(ByteSource& in) const {
  const auto first = in.Get();
  if (!first) return {};
  const std::uint8_t b = *first;
  switch (b) {
    case kEscByte: return AfterEscape(in);
    case kBreakByte: return {DecodedKey::Kind::Break, {}, {}, {}};
    case kRedrawByte: return {DecodedKey::Kind::Redraw, {}, {}, {}};
    case kDeleteByte:
    case kBackspace: return Key(kBackspace);
    case '\r':
    case '\n': return Key(kEnter);
    case 0: return {};
    default: break;
  }
  if (b < 128) return Key(static_cast<char>(b));
  return TypedCharacter(b, in);
}

DecodedKey KeyDecoder::AfterEscape(ByteSource& in) const {
  const auto second = in.Get();
  if (!second) return Key(kEsc);
  const std::uint8_t b = *second;
  // Alt+1 ... Alt+0 stand in for F1 ... F10 where the terminal keeps the function keys.
  if (b >= '1' && b <= '9') return Key(FunctionKey(b - '0'));
  if (b == '0') return Key(FunctionKey(10));
  if (IsControlByte(b)) {
    // Esc just before another Esc, Enter, Backspace ...: both count.
    in.Unget(b);
    return Key(kEsc);
  }
  if (b != '[' && b != 'O') return AltKey(b);
  std::string sequence(1, static_cast<char>(b));
  const auto third = in.Get();
  if (!third) return AltKey(b);
  // A control byte cuts a sequence short; it is a key of its own, after the Alt key it leaves.
  if (IsControlByte(*third)) {
    in.Unget(*third);
    return AltKey(b);
  }
  sequence += static_cast<char>(*third);
  if (b == '[' && *third == 'M') return LegacyMouse(in);
  if (b == 'O' || (IsCsiFinal(*third) && *third != '[')) return Lookup(sequence);
  if (*third == '[') {
    // The Linux console's F1 to F5: ESC [ [ letter.
    const auto letter = in.Get();
    if (!letter) return {};
    if (IsControlByte(*letter)) {
      in.Unget(*letter);
      return {};
    }
    sequence += static_cast<char>(*letter);
    return Lookup(sequence);
  }
  if (!IsCsiParameter(*third)) {
    in.Unget(*third);
    return {};
  }
  while (sequence.size() < kLongestSequence) {
    const auto next = in.Get();
    if (!next) return {};
    if (IsCsiParameter(*next)) {
      sequence += static_cast<char>(*next);
      continue;
    }
    if (IsCsiFinal(*next)) {
      sequence += static_cast<char>(*next);
      if (sequence[1] == '<' && (*next == 'M' || *next == 'm')) return ExtendedMouse(sequence);
      if (sequence == kPasteStart) return Paste(in);
      return Lookup(sequence);
    }
    // A control byte, as above.
    in.Unget(*next);
    return {};
  }
  // Too long to be a key: skip the rest of it.
  for (auto next = in.Get(); next && !IsCsiFinal(*next); next = in.Get()) {
    if (!IsCsiParameter(*next)) {
      in.Unget(*next);
      break;
    }
  }
  return {};
}

DecodedKey KeyDecoder::Lookup(const std::string& sequence) const {
  const auto it = sequences_.find(sequence);
  if (it == sequences_.end()) return {};
  return Key(it->second);
}

// "[M" and three bytes, each 32 more than the button, column and row.
DecodedKey KeyDecoder::LegacyMouse(ByteSource& in) {
  int values[3] = {0, 0, 0};
  for (int& value : values) {
    const auto next = in.Get();
    if (!next || *next < 32) {
      if (next) in.Unget(*next);
      return {};
    }
    value = *next - 32;
  }
  // A release names no button; the wheel has none.
  return MouseKey(values[0], values[1], values[2], MouseButton(values[0]) == kLegacyRelease);
}

std::optional<char32_t> KeyDecoder::Character(std::uint8_t lead, ByteSource& in) const {
  if (!utf8_) {
    const std::wint_t wide = std::btowc(lead);
    if (wide == WEOF) return std::nullopt;
    return static_cast<char32_t>(wide);
  }
  int length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return std::nullopt;
  std::string bytes(1, static_cast<char>(lead));
  for (int i = 1; i < length; ++i) {
    const auto next = in.Get();
    if (!next) return std::nullopt;
    if ((*next & 0xC0) != 0x80) {
      in.Unget(*next);
      return std::nullopt;
    }
    bytes += static_cast<char>(*next);
  }
  std::size_t pos = 0;
  return cp437::DecodeUtf8(bytes, pos);
}

// A character that the code page lacks, or has only as the glyph of a control code (the arrow
// that is code 27, the note that is 13), is refused, never taken for a control key.
DecodedKey KeyDecoder::TypedCharacter(std::uint8_t lead, ByteSource& in) const {
  const auto ch = Character(lead, in);
  if (!ch) return {};
  if (const auto taken = TakeableCharacter(*ch)) return Key(*taken);
  return {DecodedKey::Kind::Refused, {}, {}, {}};
}

DecodedKey KeyDecoder::Paste(ByteSource& in) const {
  PasteBuilder paste;
  for (auto next = in.Get(); next; next = in.Get()) {
    const std::uint8_t b = *next;
    if (b == kEscByte && AtPasteEnd(in)) break;
    if (b < 128) {
      paste.Add(b);
    } else if (const auto ch = Character(b, in)) {
      paste.Add(*ch);
    } else {
      paste.Lost();
    }
  }
  DecodedKey decoded{DecodedKey::Kind::Paste, {}, {}, {}};
  decoded.pasted = paste.Take();
  return decoded;
}

}  // namespace qf
