// The search window: up to three search terms, typed one per field.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

// Opens the window over the list and edits the three terms, storing them in upper case. Esc
// sets quitFlag to "yes" and puts back what the window covered; any other way out leaves the
// window on the screen for the scan that follows.
void EditSearchTerms(Program& p, std::string& quitFlag);

}  // namespace qf
