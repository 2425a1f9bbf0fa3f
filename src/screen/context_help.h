// Context help: F1 picks the help file of the screen in use; at start-up a page tells the user
// about it.
#pragma once
#include "core/program_state.h"

namespace qf {

// The help window for the current HelpContext; with the help window already open, the bell only.
void ShowContextHelp(Program& p);

// The framed page about F1, shown once per start after the welcome screen.
void ShowHelpIntro(Program& p);

}  // namespace qf
