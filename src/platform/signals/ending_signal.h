// A signal that ends the program has arrived and the program is on its way out. Set from a
// signal handler; a wait that could keep the program from ending (a stalled printer) gives up
// when it is set.
#pragma once

namespace qf {

// Notes the signal (0 forgets it). Safe to call from a signal handler.
void NoteEndingSignal(int signal);
// The signal noted, or 0.
int PendingEndingSignal();

}  // namespace qf
