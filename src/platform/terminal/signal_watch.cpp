/*
 * Turns asynchronous signals into state that ordinary code can poll. OnSignal sets a flag before
 * it writes to the pipe, and the reader drains before it looks at the flags, so a signal landing
 * in between still leaves a byte for the next poll. An ending signal stays noted until a fresh
 * Install; a resize is cleared when taken.
 */
#include "platform/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace qf::signal_watch {
namespace {

constexpr std::array<int, 4> kWatched = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};
std::array<struct sigaction, kWatched.size()> previous{};
bool installed = false;

void OnSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGWINCH) {
    resized = 1;
  } else if (endingSignal == 0) {
    endingSignal = signal;
  }
  const char byte = 0;
  // A full pipe makes this fail instead of block, which loses nothing: the unread bytes already
  // keep the descriptor readable.
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

bool Install() {
  if (installed) return true;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  endingSignal = 0;
  resized = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    // Saved even for a signal left ignored, since Uninstall restores every entry.
    sigaction(kWatched[i], nullptr, &previous[i]);
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    if (kWatched[i] != SIGWINCH && previous[i].sa_handler == SIG_IGN) continue;
    sigaction(kWatched[i], &action, nullptr);
  }
  installed = true;
  return true;
}

void Uninstall() {
  if (!installed) return;
  // Handlers go back before the pipe closes, so OnSignal cannot write to a closed descriptor.
  for (std::size_t i = 0; i < kWatched.size(); ++i) sigaction(kWatched[i], &previous[i], nullptr);
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  installed = false;
}

int WakeDescriptor() { return wakePipe[0]; }

void Drain() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

int EndingSignal() { return endingSignal; }

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace qf::signal_watch
