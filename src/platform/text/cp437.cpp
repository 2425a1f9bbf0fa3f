/*
 * Converts between code page bytes and Unicode with kGlyphs behind both directions: indexed by
 * byte on the way out, turned round into a map on the way in. Text going in passes through
 * DecodeUtf8 and then FromUnicode, and stops at the first character that fails. The directions
 * differ below 32: byte 10 goes out as its glyph, but U+000A comes in as byte 10.
 */
#include "platform/text/cp437.h"

#include <array>
#include <unordered_map>

namespace qf::cp437 {
namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
#include "platform/text/cp437_table.inc"
};

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> t;
    // Counting down lets the lowest byte win should two share a glyph; 0 is left out, so no lookup
    // yields it.
    for (int b = 255; b >= 1; --b) t[kGlyphs[b]] = static_cast<std::uint8_t>(b);
    return t;
  }();
  return table;
}

}  // namespace

char32_t ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

std::optional<std::uint8_t> FromUnicode(char32_t ch) {
  // Answered before the table, so control characters keep their value instead of needing a glyph.
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  const auto& table = ReverseTable();
  auto it = table.find(ch);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  AppendUtf8(out, bytes);
  return out;
}

void AppendUtf8(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Bytes 32 to 126 are their own glyphs: a run of them goes at once.
    std::size_t run = i;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) >= 32 && static_cast<unsigned char>(bytes[run]) < 127) ++run;
    out.append(bytes.data() + i, run - i);
    if (run == bytes.size()) break;
    AppendUtf8(out, kGlyphs[static_cast<unsigned char>(bytes[run])]);
    i = run + 1;
  }
}

// Reads text[pos] unchecked: pos must be below text.size().
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    ch = lead & 0x07;
  } else {
    ++pos;
    return std::nullopt;
  }
  // The last byte needed is at pos + extra: a three-byte lead at 0 in a text of size 2 gives 2 >=
  // 2, cut short.
  if (pos + extra >= text.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    // C3 A9: 3 from the lead, then 3 << 6 | 0x29 = 0xE9.
    ch = (ch << 6) | (c & 0x3F);
  }
  // Smallest value that needs each length, by extra: C1 81 would give 0x41, below 0x80, and is
  // refused as overlong.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kMin[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return ch;
}

std::optional<std::string> FromUtf8(std::string_view utf8, Utf8Failure* failure) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    auto ch = DecodeUtf8(utf8, pos);
    std::optional<std::uint8_t> byte;
    if (ch) byte = FromUnicode(*ch);
    if (!byte) {
      // Reports start, since DecodeUtf8 has already moved pos.
      if (failure) *failure = {start, ch.value_or(0xFFFD)};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace qf::cp437
