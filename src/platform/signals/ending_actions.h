// What must be done before the program ends by a signal, such as writing printed lines that are
// held back: the rooms above register it here, and the signal handlers run it just before the
// process ends. An action runs inside a signal handler: async-signal-safe calls only.
#pragma once

namespace qf {

using EndingAction = void (*)(void* context);

// At most a few are registered at a time; one more than that is not kept (false).
bool RegisterEndingAction(EndingAction action, void* context);
void UnregisterEndingAction(EndingAction action, void* context);

// Runs the registered actions; from a signal handler (one that comes while they run does not run
// them again).
void RunEndingActions();

}  // namespace qf
