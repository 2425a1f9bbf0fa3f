// The help viewer: a framed window over the current screen that shows a help text file and
// scrolls it by line and by page; Esc puts the screen back as it was.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

// Returns when the user presses Esc, with the screen under the window, the cursor place and the
// help context as they were. A missing help file ends the program.
void ShowHelpWindow(Program& p, const std::string& name, int topRow, int leftCol, int bottomRow, int rightCol);

}  // namespace qf
