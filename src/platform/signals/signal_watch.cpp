#include "platform/signals/signal_watch.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/signals/ending_actions.h"
#include "platform/signals/ending_signal.h"

namespace qf::signal_watch {
namespace {

// How long an ending signal waits for the run to end by itself before it ends the process.
constexpr unsigned kEndingGraceSeconds = 1;

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};
// Signals answered by the run itself, which keep interrupted calls going.
constexpr int kNoted[] = {SIGWINCH, SIGTSTP, SIGCONT};
// The other signals whose default action ends the process (the real-time ones besides, and
// SIGALRM, which the grace timer takes).
constexpr int kFatal[] = {SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,  SIGUSR1,
                          SIGSEGV, SIGUSR2, SIGPIPE,   SIGSTKFLT, SIGXCPU, SIGXFSZ,
                          SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};

volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspendAsked = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t programMode = 0;

constexpr std::size_t kRestoreMax = 1024;
// Two buffers: the handler reads the one in force while the other is being filled.
char restoreBytes[2][kRestoreMax];
volatile std::sig_atomic_t restoreLength[2] = {0, 0};
volatile std::sig_atomic_t restoreInForce = 0;
termios shellModes{};
bool haveShellModes = false;

// What the caller left SIGALRM as: one that comes from outside is then dropped, as it would have
// been, or ends the process by default.
bool alarmLeftIgnored = false;
bool alarmLeftBlocked = false;

int wakePipe[2] = {-1, -1};
std::array<struct sigaction, _NSIG> previous{};
std::array<bool, _NSIG> ours{};
bool installed = false;

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
}

// Async-signal-safe: the prepared bytes and modes only, and never a wait on a stalled terminal.
void PutTerminalBack() {
  if (programMode == 0) return;
  programMode = 0;
  const int inForce = restoreInForce;
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] const ssize_t ignored =
      write(STDOUT_FILENO, restoreBytes[inForce], static_cast<std::size_t>(restoreLength[inForce]));
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
  if (haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
}

// Ends the process by the signal's default action, so that its status tells the signal.
void EndBy(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // A fault raised by an instruction comes again when the handler returns, by default now.
}

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  if (const int first = PendingEndingSignal()) {
    // Asked twice: the run is not listening.
    PutTerminalBack();
    RunEndingActions();
    EndBy(first);
  }
  NoteEndingSignal(signal);
  alarm(kEndingGraceSeconds);
  Wake();
  errno = savedErrno;
}

void OnNotedSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGWINCH) resized = 1;
  if (signal == SIGTSTP) suspendAsked = 1;
  if (signal == SIGCONT) continued = 1;
  Wake();
  errno = savedErrno;
}

void OnFatalSignal(int signal) {
  PutTerminalBack();
  RunEndingActions();
  EndBy(signal);
}

void OnAlarm(int signal) {
  // The grace of an ending signal that the run did not answer in time.
  if (const int ending = PendingEndingSignal()) {
    PutTerminalBack();
    RunEndingActions();
    EndBy(ending);
  }
  if (alarmLeftIgnored || alarmLeftBlocked) return;
  OnFatalSignal(signal);
}

// The grace timer must ring whatever the caller left: SIGALRM is taken even where it was ignored,
// and let through even where it was blocked.
void TakeAlarm() {
  struct sigaction before {};
  sigaction(SIGALRM, nullptr, &before);
  previous[SIGALRM] = before;
  alarmLeftIgnored = before.sa_handler == SIG_IGN;
  struct sigaction action {};
  action.sa_handler = OnAlarm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGALRM, &action, nullptr) == 0) ours[SIGALRM] = true;
  sigset_t alarmOnly, mask;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &alarmOnly, &mask);
  alarmLeftBlocked = sigismember(&mask, SIGALRM) == 1;
}

void GiveAlarmBack() {
  if (!alarmLeftBlocked) return;
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  sigprocmask(SIG_BLOCK, &alarmOnly, nullptr);
}

void OnSignalWithoutTerminal(int signal) {
  RunEndingActions();
  EndBy(signal);
}

void Catch(int signal, void (*handler)(int), bool restart, bool overrideHandler) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(signal, nullptr, &previous[static_cast<std::size_t>(signal)]);
  const auto before = previous[static_cast<std::size_t>(signal)].sa_handler;
  // A signal the caller chose to ignore (nohup, a background job) stays ignored; a handler of
  // someone else's (a sanitizer's) stays where it is not ours to replace.
  if (signal != SIGWINCH && before == SIG_IGN) return;
  if (!overrideHandler && before != SIG_DFL) return;
  if (sigaction(signal, &action, nullptr) == 0) ours[static_cast<std::size_t>(signal)] = true;
}

}  // namespace

bool Install() {
  if (installed) return true;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  NoteEndingSignal(0);
  resized = 0;
  suspendAsked = 0;
  continued = 0;
  programMode = 0;
  haveShellModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
  ours.fill(false);
  // Without restarting, so that a call that would block (a FIFO, a stalled device) returns.
  for (const int signal : kEnding) Catch(signal, OnEndingSignal, false, true);
  for (const int signal : kNoted) Catch(signal, OnNotedSignal, true, true);
  for (const int signal : kFatal) Catch(signal, OnFatalSignal, true, false);
  TakeAlarm();
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, OnFatalSignal, true, false);
  installed = true;
  return true;
}

bool InstallWithoutTerminal() {
  if (installed) return true;
  ours.fill(false);
  // No grace timer here: SIGALRM is caught like the others and its mask left alone.
  alarmLeftBlocked = false;
  for (const int signal : kEnding) Catch(signal, OnSignalWithoutTerminal, false, true);
  for (const int signal : kFatal) Catch(signal, OnSignalWithoutTerminal, true, false);
  Catch(SIGALRM, OnSignalWithoutTerminal, true, false);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, OnSignalWithoutTerminal, true, false);
  installed = true;
  return true;
}

void Uninstall() {
  if (!installed) return;
  alarm(0);
  programMode = 0;
  for (std::size_t signal = 1; signal < ours.size(); ++signal) {
    if (ours[signal]) sigaction(static_cast<int>(signal), &previous[signal], nullptr);
  }
  GiveAlarmBack();
  ours.fill(false);
  // A run without a terminal has no wake-up pipe.
  if (wakePipe[0] >= 0) close(wakePipe[0]);
  if (wakePipe[1] >= 0) close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  installed = false;
}

int WakeDescriptor() { return wakePipe[0]; }

void Drain() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool AnyPending() { return PendingEndingSignal() != 0 || resized != 0 || suspendAsked != 0 || continued != 0; }

int EndingSignal() { return PendingEndingSignal(); }

namespace {
bool Take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}
}  // namespace

bool TakeResize() { return Take(resized); }
bool TakeSuspend() { return Take(suspendAsked); }
bool TakeContinued() { return Take(continued); }

void SetProgramMode(bool on) { programMode = on ? 1 : 0; }

void SetRestoreBytes(std::string_view bytes) {
  const int next = 1 - restoreInForce;
  const std::size_t length = std::min(bytes.size(), kRestoreMax);
  std::memcpy(restoreBytes[next], bytes.data(), length);
  restoreLength[next] = static_cast<std::sig_atomic_t>(length);
  restoreInForce = next;
}

void StopSelf() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &byDefault, &own);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // The whole group, as a shell's job: a pipeline around the program stops with it.
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &own, nullptr);
}

}  // namespace qf::signal_watch
