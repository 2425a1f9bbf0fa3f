/*
 * Converts readable source text to code page 437 and words the messages about what cannot be
 * converted. Cp437FromSource and RefuseCodes throw a ToolError whose place is the caller's start
 * moved on by the characters before the fault. QuotedText and EscapedText share AppendEscaped,
 * which makes control characters and malformed bytes visible. SourceLines splits text into lines,
 * and DataFileText joins lines into the text of a data file.
 */
#include "source_text.h"

#include <cstdio>

#include "platform/text/cp437.h"
#include "platform/text/utf8_count.h"
#include "tool_error.h"

namespace qf::data_tool {

namespace {
// Pads to at least four digits and grows beyond them: 0xE9 gives U+00E9, 0x1F600 gives U+1F600.
std::string CodePointText(char32_t ch) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
  return buffer;
}

// What to write for a character that spreadsheets and word processors put in for a plain one.
const char* Replacement(char32_t ch) {
  switch (ch) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2022: return "\xE2\x88\x99";  // the bullet operator, which code page 437 has
    // Put after "write" in the message, where a bare space would not be seen.
    case 0x2009: case 0x200A: case 0x202F: return "a blank";
    default: return nullptr;
  }
}

// Moves along the line only, so the place is right as long as the text passed over holds no line
// end.
SourcePlace Advanced(const SourcePlace& start, int characters) {
  SourcePlace place = start;
  place.column += characters;
  return place;
}
}  // namespace

bool EndsLine(std::string_view text, std::size_t pos) {
  // pos must lie inside text. The size test comes before the look at pos + 1, so a CR as the last
  // byte is not read past.
  return text[pos] == '\n' || (text[pos] == '\r' && (pos + 1 == text.size() || text[pos + 1] != '\n'));
}

std::string PlaceText(const SourcePlace& place) {
  return place.file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
}

namespace {
// Appends the characters of utf8 with control characters and bytes of no character escaped
// (\x1b), at most limit of them, then "…" if there were more.
void AppendEscaped(std::string& out, std::string_view utf8, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++characters) {
    // Tested only while text is left, so exactly limit characters get no "…" and one more does.
    if (characters == limit) {
      out += "\u2026";
      return;
    }
    const std::size_t start = pos;
    const auto ch = cp437::DecodeUtf8(utf8, pos);
    // Besides the codes below 0x20 and DEL, this keeps out 0x80 to 0x9F, control codes that a
    // terminal may act on.
    if (ch && *ch >= 0x20 && *ch != 0x7F && !(*ch >= 0x80 && *ch < 0xA0)) {
      out.append(utf8.substr(start, pos - start));
      continue;
    }
    // Escapes byte by byte: U+009B is two bytes in UTF-8 and comes out as \xc2\x9b, yet counts as
    // one character towards limit.
    for (std::size_t i = start; i < pos; ++i) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(utf8[i])));
      out += buffer;
    }
  }
}
}  // namespace

std::string QuotedText(std::string_view utf8) {
  std::string quoted = "\"";
  AppendEscaped(quoted, utf8, 60);
  return quoted + "\"";
}

std::string EscapedText(std::string_view utf8) {
  std::string escaped;
  AppendEscaped(escaped, utf8, std::string_view::npos);
  return escaped;
}

std::string Cp437FromSource(std::string_view utf8, const SourcePlace& start) {
  cp437::Utf8Failure failure{};
  auto bytes = cp437::FromUtf8(utf8, &failure);
  if (bytes) return *bytes;
  // The failure's offset is in bytes and columns are in characters: a fault right after "é", two
  // bytes long, lies one column on, not two.
  const SourcePlace place = Advanced(start, static_cast<int>(Utf8CharacterCount(utf8.substr(0, failure.offset))));
  std::string shown;
  cp437::AppendUtf8(shown, failure.ch);
  const char* replacement = Replacement(failure.ch);
  throw ToolError(PlaceText(place) + ": the character \"" + shown + "\" (" + CodePointText(failure.ch) +
                  ") is not in code page 437" +
                  (replacement ? "; write " + std::string(replacement) + " instead" : std::string()));
}

void RefuseCodes(std::string_view cp437Text, std::string_view refused, std::string_view why, const SourcePlace& start) {
  const std::size_t at = cp437Text.find_first_of(refused);
  if (at == std::string_view::npos) return;
  const auto code = static_cast<unsigned char>(cp437Text[at]);
  // In code page 437 a byte is a character, so the index serves as the column distance: start
  // column 5 and index 3 give column 8.
  throw ToolError(PlaceText(Advanced(start, static_cast<int>(at))) + ": the character \"" +
                  cp437::ToUtf8(cp437Text.substr(at, 1)) + "\" is code " + std::to_string(code) +
                  " of code page 437, " + std::string(why));
}

std::vector<std::string> SourceLines(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last line without an LF is kept, and an LF at the very end adds no empty line: "a\nb" and
  // "a\nb\n" both give two lines.
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    // Takes off one CR at the end of the line; a CR elsewhere stays in the text.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = last ? end : end + 1;
  }
  return lines;
}

std::string DataFileText(const std::vector<std::string>& cp437Lines) {
  std::string text;
  for (const auto& line : cp437Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace qf::data_tool
