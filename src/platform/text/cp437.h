// Code page 437: the PC character set that every text of the program is written in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qf::cp437 {

// The glyph of a cell byte; 0 shows as a blank, 1-31 and 127 as the code page's graphics.
char32_t ToUnicode(std::uint8_t byte);

// The code page byte for a Unicode character, if the code page has one.
// Blank-like characters map to their own byte only (U+0020 to 32, U+00A0 to 255).
std::optional<std::uint8_t> FromUnicode(char32_t ch);

// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t ch);

// Each byte as its glyph, in UTF-8.
std::string ToUtf8(std::string_view bytes);
// The same, appended to out.
void AppendUtf8(std::string& out, std::string_view bytes);

// Decodes one UTF-8 character from text at pos, advancing pos; nullopt on a malformed sequence
// (pos then moves past the bad byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

struct Utf8Failure {
  std::size_t offset;  // byte offset in the input
  char32_t ch;         // the character (0xFFFD for malformed UTF-8)
};

// UTF-8 text as code page 437 bytes. Control characters below 32 pass as their own byte.
// On a character the code page lacks, returns nullopt and fills failure.
std::optional<std::string> FromUtf8(std::string_view utf8, Utf8Failure* failure = nullptr);

}  // namespace qf::cp437
