/*
 * Looks up one terminfo string by making the type's entry ncurses' current terminal for a moment,
 * then frees it and puts the caller's back.
 */
#include "terminfo_string.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace qf::testing {

std::string TerminfoString(const std::string& term, const char* capability) {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term.c_str(), -1, &error) != OK) return {};
  const char* value = tigetstr(capability);
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
  // The copy is made before del_curterm frees the entry.
  std::string result = (value == nullptr || value == reinterpret_cast<char*>(-1)) ? "" : value;
  del_curterm(cur_term);
  set_curterm(saved);
  return result;
}

}  // namespace qf::testing
