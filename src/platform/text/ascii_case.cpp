/*
 * Shifts case by arithmetic on the byte, so no locale plays a part; the string forms change their
 * own copy, char by char.
 */
#include "platform/text/ascii_case.h"

namespace qf {

char UpperCaseAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::string UpperCaseAscii(std::string text) {
  for (char& ch : text) ch = UpperCaseAscii(ch);
  return text;
}

char LowerCaseAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string LowerCaseAscii(std::string text) {
  for (char& ch : text) ch = LowerCaseAscii(ch);
  return text;
}

}  // namespace qf
