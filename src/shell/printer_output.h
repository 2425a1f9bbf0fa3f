// Sending text to the printer channel while printed output is on.
#pragma once
#include <string_view>

#include "shell/program_state.h"

namespace qf {

// Sends text (and a line end when lineEnd is set) to channel 5. Each line sent is a check point.
// A printer that does not take it is handled here: the user is told and the rest is sent again
// after a key; F2 abandons as everywhere.
void PrintText(Program& p, std::string_view text, bool lineEnd);

}  // namespace qf
