#include "platform/terminal/terminal_backend.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/colour_looks.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_input.h"

namespace qf {
namespace {

constexpr int kBreakStatus = 128 + SIGINT;
// Check points come once per line of a scan; looking at the terminal more often is waste.
constexpr double kCheckPointInterval = 0.002;
// Between two looks nothing can be due: a scan passes this many lines before it asks again.
constexpr std::uint64_t kQuietCheckPoints = 1024;

// A terminfo string capability, or null when the terminal lacks it.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// putp goes through standard output's buffer, not the curses library's: flush it at once.
void SendNow(const char* sequence) {
  putp(sequence);
  std::fflush(stdout);
}

struct NamedKey {
  const char* capability;
  KeyString key;
};

// The terminal's own key strings, so that terminals the built-in table does not know work too.
std::vector<NamedKey> TerminfoKeys() {
  std::vector<NamedKey> keys = {
      {"kcuu1", ExtendedKey(scan::Up)},   {"kcud1", ExtendedKey(scan::Down)}, {"kcub1", ExtendedKey(scan::Left)},
      {"kcuf1", ExtendedKey(scan::Right)}, {"khome", ExtendedKey(scan::Home)}, {"kend", ExtendedKey(scan::End)},
      {"kpp", ExtendedKey(scan::PgUp)},    {"knp", ExtendedKey(scan::PgDn)},   {"kich1", ExtendedKey(scan::Ins)},
      {"kdch1", ExtendedKey(scan::Del)},
  };
  static const char* const kFunctionKeys[] = {"kf1", "kf2", "kf3", "kf4", "kf5",
                                              "kf6", "kf7", "kf8", "kf9", "kf10"};
  for (int n = 1; n <= 10; ++n) keys.push_back({kFunctionKeys[n - 1], FunctionKey(n)});
  return keys;
}

// The notice shown while the terminal is too small, wrapped to its width.
std::vector<std::string> NoticeLines(int rows, int cols) {
  const std::string text = "Quillfen needs a terminal of at least " + std::to_string(kScreenCols) + " x " +
                           std::to_string(kScreenRows) + "; this one is " + std::to_string(cols) + " x " +
                           std::to_string(rows) + ". Please make it larger. Ctrl-C ends the program.";
  std::vector<std::string> wrapped;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(cols)) {
      wrapped.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

class TerminalBackend;
TerminalBackend* activeBackend = nullptr;
std::terminate_handler previousTerminate = nullptr;

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, bool utf8, bool mono);
  ~TerminalBackend() override;

  bool HasColour() override { return depth_ != ColourDepth::None; }
  double Now() override;
  void CheckPoint(Machine& machine, CheckKind kind) override;
  std::uint64_t QuietCheckPoints() override;
  void Idle(Machine& machine, IdleKind kind, double seconds) override;
  void Sound(const SoundEvent& sound) override;
  void Shutdown(Machine& machine) override;

  // Normal mode, cursor visible, signals as they were. Safe to call twice.
  void Restore();

 private:
  void ServiceSignals(Machine& machine);
  void ReadInput(Machine& machine, int timeoutMs);
  void TakeSize();
  void Present(Machine& machine);
  void DrawCells(const Console& console);
  void DrawNotice();
  void SetCursor(const Console& console);
  void SetCell(cchar_t& out, const Cell& cell) const;

  SCREEN* screen_;
  bool utf8_;
  ColourDepth depth_ = ColourDepth::None;
  KeyDecoder decoder_;
  TerminalInput input_{STDIN_FILENO};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double lastInputCheck_ = -1;
  bool active_ = true;
  bool tooSmall_ = false;
  bool redrawAll_ = true;
  std::uint64_t drawnGeneration_ = 0;
  int cursorShown_ = -1;  // the curs_set value in force; -1 before the first
  int shapeShown_ = 0;  // the cursor shape set, as the shape string numbers it; 0: none yet
  const char* setShape_ = nullptr;  // the terminal's cursor-shape strings
  const char* ownShape_ = nullptr;
};

TerminalBackend::TerminalBackend(SCREEN* screen, bool utf8, bool mono)
    : screen_(screen), utf8_(utf8), decoder_(utf8) {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  if (!mono && has_colors() && start_color() == OK) {
    depth_ = DepthFor(COLORS, COLOR_PAIRS);
    for (int attr = 0; attr < 256; ++attr) {
      const CellLook look = LookOf(static_cast<std::uint8_t>(attr), depth_);
      if (depth_ != ColourDepth::None && look.pair != 0) {
        init_pair(static_cast<short>(look.pair), static_cast<short>(look.fore), static_cast<short>(look.back));
      }
    }
  }
  setShape_ = Capability("Ss");
  ownShape_ = Capability("Se");
  for (const NamedKey& named : TerminfoKeys()) {
    if (const char* sequence = Capability(named.capability)) decoder_.Define(sequence, named.key);
  }
  TakeSize();
  activeBackend = this;
}

TerminalBackend::~TerminalBackend() {
  Restore();
  delscreen(screen_);
}

void TerminalBackend::Restore() {
  if (!active_) return;
  active_ = false;
  if (activeBackend == this) activeBackend = nullptr;
  if (shapeShown_ != 0 && ownShape_ != nullptr) SendNow(ownShape_);
  curs_set(1);
  endwin();
  signal_watch::Uninstall();
}

double TerminalBackend::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalBackend::ServiceSignals(Machine& machine) {
  signal_watch::Drain();
  if (const int signal = signal_watch::EndingSignal()) throw RunEnded{128 + signal};
  if (signal_watch::TakeResize()) {
    TakeSize();
    Present(machine);
  }
}

void TerminalBackend::ReadInput(Machine& machine, int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_watch::WakeDescriptor(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  lastInputCheck_ = Now();
  if (ready > 0 && fds[0].revents != 0) input_.Fill(0);
  // Keys first, so that keys typed while the notice showed are dropped even when a resize
  // arrives with them.
  while (input_.HasPending()) {
    const DecodedKey decoded = decoder_.Next(input_);
    if (decoded.kind == DecodedKey::Kind::Break) throw RunEnded{kBreakStatus};
    // While the notice shows, the program is not on the screen to take keys.
    if (decoded.kind == DecodedKey::Kind::Key && !tooSmall_) machine.PressKey(decoded.key);
  }
  if (ready > 0 && fds[1].revents != 0) ServiceSignals(machine);
  // The terminal hung up without a signal reaching us: end as a hang-up would.
  if (input_.Closed()) throw RunEnded{128 + SIGHUP};
}

void TerminalBackend::CheckPoint(Machine& machine, CheckKind) {
  if (signal_watch::EndingSignal() != 0 || Now() - lastInputCheck_ >= kCheckPointInterval) {
    ServiceSignals(machine);
    ReadInput(machine, 0);
  }
}

std::uint64_t TerminalBackend::QuietCheckPoints() {
  if (signal_watch::EndingSignal() != 0 || Now() - lastInputCheck_ >= kCheckPointInterval) return 0;
  return kQuietCheckPoints;
}

void TerminalBackend::Idle(Machine& machine, IdleKind, double seconds) {
  ServiceSignals(machine);
  Present(machine);
  // Round up, so that a pause about to end does not spin on a zero wait.
  const int timeoutMs = seconds < 0 ? -1 : static_cast<int>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
  ReadInput(machine, timeoutMs);
}

void TerminalBackend::Sound(const SoundEvent&) {
  if (active_) beep();
}

void TerminalBackend::Shutdown(Machine&) { Restore(); }

void TerminalBackend::TakeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  redrawAll_ = true;
  clearok(curscr, TRUE);
}

void TerminalBackend::Present(Machine& machine) {
  if (!active_) return;
  const Console& console = machine.console;
  if (tooSmall_) {
    if (redrawAll_) DrawNotice();
    redrawAll_ = false;
    if (cursorShown_ != 0) curs_set(0);
    cursorShown_ = 0;
    refresh();
    return;
  }
  if (redrawAll_ || console.Generation() != drawnGeneration_) DrawCells(console);
  SetCursor(console);
}

void TerminalBackend::DrawCells(const Console& console) {
  if (redrawAll_) erase();
  redrawAll_ = false;
  drawnGeneration_ = console.Generation();
  cchar_t row[kScreenCols];
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) SetCell(row[c - 1], console.At(r, c));
    mvadd_wchnstr(r - 1, 0, row, kScreenCols);
  }
}

void TerminalBackend::DrawNotice() {
  erase();
  const auto notice = NoticeLines(LINES, COLS);
  for (int i = 0; i < static_cast<int>(notice.size()) && i < LINES; ++i) {
    mvaddnstr(i, 0, notice[static_cast<std::size_t>(i)].c_str(), COLS);
  }
}

void TerminalBackend::SetCursor(const Console& console) {
  // The PC's cursor is an underline, a block in the line editor; many terminals' own cursor is
  // a block, so both shapes are set where the terminal can.
  constexpr int kSteadyBlock = 2;
  constexpr int kSteadyUnderline = 4;
  const bool visible = console.CursorVisible();
  const bool block = visible && console.CursorBlock();
  // Without a shape string, the terminal's "very visible" cursor stands in for the block.
  const int wanted = !visible ? 0 : (block && setShape_ == nullptr ? 2 : 1);
  // Hide before drawing and show after, so that the cursor is never seen moving over the screen.
  if (wanted == 0 && cursorShown_ != 0) curs_set(0);
  const int shape = block ? kSteadyBlock : kSteadyUnderline;
  if (visible && setShape_ != nullptr && shape != shapeShown_) {
    SendNow(tiparm(setShape_, shape));
    shapeShown_ = shape;
  }
  move(console.Row() - 1, std::min(console.Col(), kScreenCols) - 1);
  refresh();
  if (wanted != 0 && cursorShown_ != wanted) curs_set(wanted);
  cursorShown_ = wanted;
}

void TerminalBackend::SetCell(cchar_t& out, const Cell& cell) const {
  const CellLook look = LookOf(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  wchar_t text[2] = {static_cast<wchar_t>(cp437::ToUnicode(cell.ch)), 0};
  if (!utf8_ && (text[0] < 32 || text[0] > 126)) {
    char narrow[MB_LEN_MAX];
    std::mbstate_t state{};
    if (const char letter = LineDrawingLetter(cell.ch)) {
      const chtype drawn = NCURSES_ACS(letter);
      text[0] = static_cast<wchar_t>(drawn & A_CHARTEXT);
      attrs |= drawn & A_ATTRIBUTES;
    } else if (std::wcrtomb(narrow, text[0], &state) == static_cast<std::size_t>(-1)) {
      // The locale's character set has no such character.
      text[0] = kPlainSubstitute;
    }
  }
  setcchar(&out, text, attrs, static_cast<short>(depth_ == ColourDepth::None ? 0 : look.pair), nullptr);
}

void RestoreThenTerminate() {
  if (activeBackend != nullptr) activeBackend->Restore();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(const TerminalOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalStartError(
        "interactive mode needs a terminal on standard input and output (use --keys FILE for a scripted run)");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw TerminalStartError("the terminal type is not set: set TERM to the type of this terminal (e.g. xterm-256color)");
  }
  // Only the character type: number formats must not follow the locale.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!signal_watch::Install()) throw TerminalStartError("cannot watch for signals");
  use_tioctl(TRUE);
  SCREEN* screen = newterm(term, stdout, stdin);
  if (screen == nullptr) {
    signal_watch::Uninstall();
    throw TerminalStartError(std::string("unknown terminal type '") + term +
                             "': set TERM to the type of this terminal (e.g. xterm-256color)");
  }
  if (Capability("cup") == nullptr) {
    // A terminal that cannot place the cursor cannot show the screen.
    endwin();
    delscreen(screen);
    signal_watch::Uninstall();
    throw TerminalStartError(std::string("the terminal type '") + term +
                             "' cannot place the cursor: set TERM to the type of this terminal (e.g. xterm-256color)");
  }
  auto backend = std::make_unique<TerminalBackend>(screen, utf8, options.mono);
  if (previousTerminate == nullptr) previousTerminate = std::set_terminate(RestoreThenTerminate);
  return backend;
}

}  // namespace qf
