// Editing one line of text in a fixed-width field on the screen.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

// Edits text in a field of maximum columns starting at the cursor, showing the text followed by
// pad characters. Ends on Enter, Esc (text then ends in character 27), Up, PgUp, Down or PgDn,
// and leaves that key in key. "\" in the first position recalls the last text confirmed with
// Enter.
void EditLine(Program& p, std::string& text, int maximum, KeyString& key, int padFore, int padBack, int textFore,
              int textBack, char pad);

}  // namespace qf
