// The signals a terminal run answers: SIGINT, SIGTERM and SIGHUP end it, SIGWINCH redraws.
// The handlers only note the signal and wake a waiting poll through a pipe; the back end acts
// on them at its next check point or wait.
#pragma once

namespace qf::signal_watch {

// Installs the handlers (before the screen is set up, so that the curses library keeps its own
// off these signals). False when the wake-up pipe cannot be made.
bool Install();
// Puts the previous handlers back. Safe to call twice.
void Uninstall();

// The descriptor to poll: readable once a watched signal has arrived.
int WakeDescriptor();
// Empties the pipe; call before reading the flags.
void Drain();

// The first ending signal that arrived, or 0.
int EndingSignal();
// Whether the terminal was resized since the last call.
bool TakeResize();

}  // namespace qf::signal_watch
