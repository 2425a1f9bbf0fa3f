// Text helpers every layer shares: ASCII upper case (from the platform, whose key and file names
// need it too), and blanks (spaces) at the ends of a text.
#pragma once
#include <string_view>

#include "platform/text/ascii_case.h"

namespace qf {

// True for an empty text and one of spaces only.
bool IsBlank(std::string_view text);

// The text without its leading and trailing spaces.
std::string_view TrimBlanks(std::string_view text);

// The text without its trailing spaces.
std::string_view TrimTrailingBlanks(std::string_view text);

}  // namespace qf
