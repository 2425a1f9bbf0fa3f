// The three routines every screen uses: a centred status-line message, the key wait with its
// diagnostics line, and throwing away keys typed ahead.
#pragma once
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace qf {

// Writes message centred on row 25 in the current colours; the cursor stays where it was.
void ShowStatusMessage(Program& p, std::string_view message);

// Waits for one key and returns its key string. Armed function keys run their commands while it
// waits and never come back from here. "~" switches the diagnostics line.
KeyString WaitKey(Program& p);

// Discards keys typed ahead.
void FlushKeyboard(Program& p);

// "Far=... Stk=... StrgSeg=... ExpMem=..." from the program's own accounts; while the printer is
// not ready, why it is not, such as "LPT1.PRN: Permission denied".
std::string DiagnosticsLine(const Program& p);

}  // namespace qf
