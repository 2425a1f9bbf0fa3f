/*
 * Blocks every signal that can be blocked, for the calling thread only.
 */
#include "platform/signals/thread_signals.h"

#include <pthread.h>

#include <csignal>

namespace qf {

void KeepSignalsFromThisThread() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace qf
