// Full-screen texts read from a file when shown: the welcome and order-information screens.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

// Clears the screen in the normal colours and copies the file onto rows 1 to 24; the cursor ends
// where it was, visible. A missing file ends the program.
void ShowScreenFile(Program& p, const std::string& name);

}  // namespace qf
