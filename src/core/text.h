// Text helpers every layer shares: ASCII upper case, and blanks (spaces) at the ends of a text.
#pragma once
#include <string>
#include <string_view>

namespace qf {

// a to z become A to Z; every other byte stays, code page 437 letters too.
char UpperCaseAscii(char ch);
std::string UpperCaseAscii(std::string text);

// True for an empty text and one of spaces only.
bool IsBlank(std::string_view text);

// The text without its leading and trailing spaces.
std::string_view TrimBlanks(std::string_view text);

// The text without its trailing spaces.
std::string_view TrimTrailingBlanks(std::string_view text);

}  // namespace qf
