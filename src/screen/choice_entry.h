// Reading the price list's choice: a typed item number, a page key or F3.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

inline constexpr const char* kPageDownToken = "\\PAGEDOWN\\";
inline constexpr const char* kPageUpToken = "\\PAGEUP\\";
inline constexpr const char* kSearchToken = "\\F3\\";

// Sets result to a page token, "\F3\", a lone Esc, or the characters typed (echoed on row 25
// from column 20) before Enter or Esc. Enter or an unknown special key as the first key leaves
// result as it was.
void ReadChoice(Program& p, std::string& result);

}  // namespace qf
