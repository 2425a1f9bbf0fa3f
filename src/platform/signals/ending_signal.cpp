/*
 * Keeps the signal in a volatile sig_atomic_t, which a handler may set at any moment.
 */
#include "platform/signals/ending_signal.h"

#include <csignal>

namespace qf {
namespace {

volatile std::sig_atomic_t endingSignal = 0;

}  // namespace

void NoteEndingSignal(int signal) { endingSignal = signal; }

int PendingEndingSignal() { return endingSignal; }

}  // namespace qf
