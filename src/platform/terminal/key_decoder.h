// Turns the bytes a terminal sends into key strings, without touching a terminal.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/machine/keyboard.h"
#include "platform/text/pasted_text.h"

namespace qf {

// Where the decoder takes its bytes from. Get gives the next byte, or nothing when no more has
// arrived (a terminal source waits a few milliseconds for the rest of a sequence).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::optional<std::uint8_t> Get() = 0;
  // Puts one byte back; the next Get gives it again.
  virtual void Unget(std::uint8_t byte) = 0;
};

// A mouse report: the button as the terminal numbers it (0 the left one, 64 and 65 the wheel),
// 1-based terminal row and column, and whether it was pressed (or released).
struct MouseReport {
  int button = 0;
  int row = 0;
  int col = 0;
  bool press = false;
};

struct DecodedKey {
  // None: the bytes made no key. Break: Ctrl-C. Redraw: Ctrl-L. Refused: a typed character the
  // program cannot take (one the code page lacks, or a glyph of a control code), to be answered
  // with a tone. Paste: a bracketed paste (platform/text/pasted_text.h), in pasted (its text may be empty).
  enum class Kind { None, Key, Break, Redraw, Mouse, Refused, Paste } kind = Kind::None;
  KeyString key;
  MouseReport mouse;
  PastedText pasted;
};

class KeyDecoder {
 public:
  // utf8: typed characters come as UTF-8; otherwise as single bytes of the locale's character set.
  explicit KeyDecoder(bool utf8 = true);

  // Adds or replaces what an escape sequence means; sequence starts with ESC.
  void Define(const std::string& sequence, const KeyString& key);

  // Decodes one key from the bytes; Kind::None when the bytes taken make no key we know.
  DecodedKey Next(ByteSource& in) const;

 private:
  DecodedKey AfterEscape(ByteSource& in) const;
  DecodedKey Lookup(const std::string& sequence) const;
  static DecodedKey LegacyMouse(ByteSource& in);
  // The character that starts with lead, or nothing when the bytes make none.
  std::optional<char32_t> Character(std::uint8_t lead, ByteSource& in) const;
  DecodedKey TypedCharacter(std::uint8_t lead, ByteSource& in) const;
  // The rest of a paste after its start marker, to its end marker or to the end of what has
  // arrived.
  DecodedKey Paste(ByteSource& in) const;

  bool utf8_;
  std::map<std::string, KeyString> sequences_;  // without the leading ESC
};

}  // namespace qf
