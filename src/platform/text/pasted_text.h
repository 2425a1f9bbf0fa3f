// Pasted text as the program's fields take it, whatever brings it (a terminal's bracketed paste,
// a web page's clipboard): code page 437 characters 32 to 254, a line end or tab inside it one
// blank each and at its end nothing, other control characters dropped, at most kMostPasted.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace qf {

// A character as the line editor can take it: code page 437 from 32 to 254 (the no-break space a
// blank); nothing for one the code page lacks or has only as the glyph of a control code.
std::optional<char> TakeableCharacter(char32_t ch);

struct PastedText {
  static constexpr std::size_t kMostPasted = 64 * 1024;
  std::string text;
  // Characters were lost: past kMostPasted, or ones the code page lacks or has only as glyphs
  // of control codes.
  bool cut = false;
};

// Makes a paste of its characters, one at a time.
class PasteBuilder {
 public:
  void Add(char32_t ch);
  // A character that could not be read (malformed UTF-8) is lost.
  void Lost() { pasted_.cut = true; }
  PastedText Take() { return std::move(pasted_); }

 private:
  void Append(char ch);

  PastedText pasted_;
  std::size_t blanks_ = 0;  // line ends and tabs not yet written: at the end they are nothing
  bool afterReturn_ = false;
};

}  // namespace qf
