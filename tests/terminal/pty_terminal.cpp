/*
 * Runs a program in a child process on a pseudo-terminal and plays the terminal for it with
 * libvterm. The constructor prepares the child's environment, signals and limits and starts it;
 * the parent keeps the master side. Output passes through ReadOnce, which keeps the raw bytes and
 * feeds the same bytes to the emulator, whose callbacks update the cursor, mouse and screen
 * properties during that call. The screen therefore shows only what has been read so far, and a
 * test has to call ReadUntil, Settle or WaitExit before it looks at a cell.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/text/cp437.h"

namespace qf::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot stretch or cut a wait.
int MsSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Gives -1 for the terminal's default colour and otherwise the palette index. The default is
// tested first because such a colour also carries an ordinary value, which would be mistaken for a
// chosen one.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct colour: never sent by the program
}

}  // namespace

PtyTerminal::PtyTerminal(const PtyOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  int slave = -1;
  // The modes are read before the fork, so they are those from before the program could change
  // them.
  if (openpty(&master_, &slave, nullptr, nullptr, &size) == 0) tcgetattr(slave, &startModes_);
  pid_ = fork();
  if (pid_ == 0) {
    // The child must not keep the master side: while it held a copy, closing the parent's would
    // not hang the terminal up.
    close(master_);
    // Starts a new session with the slave as its controlling terminal and as descriptors 0 to 2,
    // which Ctrl-C, Ctrl-Z and hangup signals depend on. Failures leave by _exit, so that the test
    // process's exit handlers and buffered output are not run a second time in the child.
    if (login_tty(slave) != 0) _exit(126);
    // A signal that dumps core leaves no core file behind in the tests.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (options.term.empty()) {
      unsetenv("TERM");
    } else {
      setenv("TERM", options.term.c_str(), 1);
    }
    // An inherited LINES or COLUMNS could override the size given to the pseudo-terminal.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
    setenv("LC_ALL", "C.UTF-8", 1);
    // Applied after the defaults, so a case can replace any of them; a null value removes the
    // variable.
    for (const auto& [name, value] : options.env) {
      if (value == nullptr) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value, 1);
      }
    }
    // Comes before execv, so a relative program path is looked up from the new directory.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    if (options.stdinFromNull) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
    }
    // An ignored signal stays ignored across execv, and so does a blocked one below; a handler
    // would not survive.
    if (options.ignoreHangup) std::signal(SIGHUP, SIG_IGN);
    if (options.descriptors > 0) {
      // Inherited descriptors are closed first so that the limit leaves a known number free: with
      // a limit of 5 the program can open just 3 and 4.
      close_range(3, ~0U, 0);
      const rlimit limit{static_cast<rlim_t>(options.descriptors), static_cast<rlim_t>(options.descriptors)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (options.ignoreAlarm) std::signal(SIGALRM, SIG_IGN);
    if (options.blockAlarm) {
      sigset_t alarmOnly;
      sigemptyset(&alarmOnly);
      sigaddset(&alarmOnly, SIGALRM);
      sigprocmask(SIG_BLOCK, &alarmOnly, nullptr);
    }
    std::vector<char*> args;
    for (const auto& arg : options.argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails; WaitExit then returns 127, as a shell would report it.
    _exit(127);
  }
  // With the parent's copy open, reading the master would never report the end after the program
  // has gone.
  close(slave);
  vterm_ = vterm_new(options.rows, options.cols);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Without this libvterm keeps a single buffer and ignores the switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  callbacks_.settermprop = OnTermProp;
  callbacks_.bell = OnBell;
  // libvterm keeps both pointers, so the callback table is a member and this object must stay at
  // its address.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Comes after the callbacks are set, so that the initial properties reach OnTermProp too.
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // A child already reaped is left alone, since its process number may belong to another process
  // by now.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

int PtyTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
  if (prop == VTERM_PROP_MOUSE) self->mouseMode_ = value->number;
  return 1;
}

int PtyTerminal::OnBell(void* user) {
  ++static_cast<PtyTerminal*>(user)->bells_;
  return 1;
}

void PtyTerminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop sends the rest.
    const ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void PtyTerminal::Mouse(int button, int row, int col) {
  Send("\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + "M");
  // Buttons from 64 up are wheel steps, which have no release. Mouse(0, 1, 12) sends ESC [ < 0 ;
  // 12 ; 1 M and then the same with m.
  if (button < 64) Send("\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + "m");
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

void PtyTerminal::SetModes(const termios& modes) { tcsetattr(master_, TCSANOW, &modes); }

int PtyTerminal::ForegroundGroup() const { return tcgetpgrp(master_); }

void PtyTerminal::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The emulator is resized first because the ioctl sends SIGWINCH to the foreground process
  // group, which may redraw at once.
  vterm_set_size(vterm_, rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

// Changes the emulator's screen only: the program is not told, and the bytes do not appear in the
// recorded output.
void PtyTerminal::Scribble(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

void PtyTerminal::Signal(int signal) { kill(pid_, signal); }

void PtyTerminal::Hangup() {
  close(master_);
  // Makes later reads report the end and keeps the destructor from closing the descriptor twice.
  master_ = -1;
}

// Returns the number of bytes read, 0 when nothing came in time, or -1 once the terminal is
// closed.
int PtyTerminal::ReadOnce(int waitMs) {
  if (master_ < 0) return -1;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, waitMs) <= 0) return 0;
  char buffer[8192];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (got <= 0) return -1;  // every descriptor of the terminal's other side is closed
  output_.append(buffer, static_cast<std::size_t>(got));
  vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
  return static_cast<int>(got);
}

bool PtyTerminal::ReadUntil(const std::function<bool()>& test, int maxMs) {
  const auto start = Clock::now();
  while (!test()) {
    const int left = maxMs - MsSince(start);
    // Waits in slices of at most 50 ms, so a test that depends on something besides output is
    // tried again too. After the end or the time limit it gets one last try.
    if (left <= 0 || ReadOnce(std::min(left, 50)) < 0) return test();
  }
  return true;
}

bool PtyTerminal::ReadUntilRowHas(int row, std::string_view text, int maxMs) {
  return ReadUntil([&] { return Row(row).find(text) != std::string::npos; }, maxMs);
}

void PtyTerminal::Settle(int quietMs) {
  const auto start = Clock::now();
  auto quietSince = Clock::now();
  // Each piece of output restarts the quiet time; the 5 seconds bound a program that never stops
  // drawing.
  while (MsSince(quietSince) < quietMs && MsSince(start) < 5000) {
    const int got = ReadOnce(quietMs);
    if (got < 0) return;
    if (got > 0) quietSince = Clock::now();
  }
}

int PtyTerminal::WaitExit(int maxMs) {
  const auto start = Clock::now();
  // Output is drained first, because a program blocked on a full terminal buffer could never exit.
  // Both loops share one time limit.
  while (MsSince(start) < maxMs && ReadOnce(50) >= 0) {
  }
  while (!ended_ && MsSince(start) < maxMs) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // A death by signal is 128 plus its number, so SIGTERM (15) gives 143. The status is kept,
      // as a child can be reaped only once.
      status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else {
      poll(nullptr, 0, 10);
    }
  }
  return ended_ ? status_ : -1;
}

ScreenCell PtyTerminal::Cell(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  ScreenCell out;
  // A cell never written holds no character and counts as a blank, which keeps the columns of a
  // row aligned.
  if (cell.chars[0] == 0) {
    out.text.assign(1, ' ');
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) cp437::AppendUtf8(out.text, cell.chars[i]);
  }
  out.fore = ColourIndex(cell.fg, true);
  out.back = ColourIndex(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  return out;
}

std::pair<int, int> PtyTerminal::CursorAt() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

std::string PtyTerminal::Row(int row) const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vterm_, &rows, &cols);
  std::string text;
  if (row < 1 || row > rows) return text;
  // The text is UTF-8, so after a line-drawing or accented character a byte offset is no longer
  // the column.
  for (int col = 1; col <= cols; ++col) text += Cell(row, col).text;
  return text;
}

}  // namespace qf::testing
