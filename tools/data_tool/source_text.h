// The readable source's UTF-8 text to the code page 437 bytes the program reads, and back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qf::data_tool {

// Where a piece of source text starts, for error messages: "FILE:LINE:COLUMN", the form
// compilers and grep -n use, so that editors jump to it.
struct SourcePlace {
  std::string file;
  int line = 1;
  int column = 1;  // in characters
};

std::string PlaceText(const SourcePlace& place);

// Source text as a message quotes it: in double quotes, control characters escaped (\x1b), cut
// with "…" after 60 characters, so that no field can drive the terminal or flood the message.
std::string QuotedText(std::string_view utf8);
// The same without the quotes and the cut, for names such as those of files.
std::string EscapedText(std::string_view utf8);

// Whether the byte at pos ends a line: LF, the LF of CR LF, or a CR alone (as spreadsheets on
// old Macs save CSV).
bool EndsLine(std::string_view text, std::size_t pos);

// UTF-8 text to code page 437; a character the code page lacks (or malformed UTF-8) is a
// ToolError naming its place and the character, and what to write instead where that is plain.
std::string Cp437FromSource(std::string_view utf8, const SourcePlace& start);

// Throws a ToolError when the code page 437 text holds one of the codes in refused, naming
// the place of that character and why: what the reader would make of it.
void RefuseCodes(std::string_view cp437Text, std::string_view refused, std::string_view why, const SourcePlace& start);

// A UTF-8 text file's lines (LF or CR LF ends; a byte order mark at the start is skipped).
std::vector<std::string> SourceLines(std::string_view utf8);

// The text a data file's lines become: CR LF after every line.
std::string DataFileText(const std::vector<std::string>& cp437Lines);

}  // namespace qf::data_tool
