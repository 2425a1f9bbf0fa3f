// The signals a terminal run answers.
// - SIGINT, SIGTERM and SIGHUP end the run at its next check point or wait. A second one, or a
//   run that has not ended a second after the first, ends the process at once from the handler.
//   That second is timed by SIGALRM, which is taken and let through whatever the caller left it
//   as; a SIGALRM from outside is then dropped where the caller had it ignored or blocked.
// - SIGTSTP asks the run to suspend itself; SIGCONT to set the terminal up again; SIGWINCH to
//   measure it again. The handlers only note these and wake a waiting poll through a pipe.
// - Every other signal whose default action ends the process puts the terminal back from the
//   handler and then ends the process by that default action.
// Whatever ends the process from a handler runs the registered ending actions first.
// A handler may call only async-signal-safe functions: what puts the terminal back is prepared
// beforehand (SetRestoreBytes) and written as it stands.
#pragma once
#include <string_view>

namespace qf::signal_watch {

// Installs the handlers and keeps the terminal's modes as they are now, to put back (before the
// screen is set up, so that the curses library keeps its own off these signals). False when the
// wake-up pipe cannot be made.
bool Install();
// For a run without a terminal (a key script): every signal whose default action ends the
// process runs the ending actions, then ends it by that default action.
bool InstallWithoutTerminal();
// Puts the previous handlers back. Safe to call twice.
void Uninstall();

// The descriptor to poll: readable once a watched signal has arrived.
int WakeDescriptor();
// Empties the pipe; call before reading the flags.
void Drain();

// Whether any signal is waiting to be answered.
bool AnyPending();
// The first ending signal that arrived, or 0.
int EndingSignal();
// Whether each has arrived since the last call.
bool TakeResize();
bool TakeSuspend();
bool TakeContinued();

// While on, a handler that ends the process first writes the restore bytes to the terminal and
// gives it back its modes. Off whenever the terminal is not in the program's hands.
void SetProgramMode(bool on);
// The bytes that leave the program's terminal modes (leave the alternate screen, show the
// cursor, ...), as they stand now.
void SetRestoreBytes(std::string_view bytes);

// Stops the process as SIGTSTP would have; returns once it is continued.
void StopSelf();

}  // namespace qf::signal_watch
