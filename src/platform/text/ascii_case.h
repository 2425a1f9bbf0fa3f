// Upper case for the ASCII letters alone, as names of keys and files and the search's terms
// compare; code page 437's own letters keep their case.
#pragma once
#include <string>

namespace qf {

// a to z become A to Z; every other byte stays.
char UpperCaseAscii(char ch);
std::string UpperCaseAscii(std::string text);

// A to Z become a to z; every other byte stays.
char LowerCaseAscii(char ch);
std::string LowerCaseAscii(std::string text);

}  // namespace qf
