#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/errors.h"
#include "platform/machine/function_key_labels.h"
#include "platform/machine/held_keys.h"
#include "platform/machine/machine.h"
#include "platform/signals/signal_watch.h"
#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/colour_looks.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/row_left_out.h"
#include "platform/terminal/terminal_input.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8_count.h"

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

// Mouse reports of button presses, in the extended form where the terminal has it.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";
constexpr int kLeftButton = 0;
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;
// The shape string's parameter for the terminal's own cursor shape.
constexpr int kDefaultShape = 0;

// Up to this many rows and columns the screen stands in the middle of the window; a larger
// window is taken to be just large enough, so that the curses library's memory and time do not
// grow with it (and its coordinates, which are short integers, do not overflow).
constexpr int kCentredLimit = 1000;

// A capability's bytes as sent, without the delays written into it ("$<5>").
std::string Unpadded(const char* capability) {
  std::string out;
  if (capability == nullptr) return out;
  for (const char* at = capability; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* close = std::strchr(at, '>');
      if (close != nullptr) {
        at = close;
        continue;
      }
    }
    out += *at;
  }
  return out;
}

// Ctrl-C and Ctrl-Z reach the program as signals, so that they act whatever it is doing;
// Ctrl-\ stays an ordinary key. Nothing typed is flushed when they arrive.
void SignalKeysOn() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_cc[VINTR] = 3;
  modes.c_cc[VSUSP] = 26;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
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

// The notice shown while the window (rows x cols) is too small, wrapped to width columns.
std::vector<std::string> NoticeLines(int rows, int cols, int width, bool utf8) {
  // Held together while wrapping: a size is not cut across two lines.
  constexpr char kTie = '\x01';
  const std::string by = std::string(1, kTie) + (utf8 ? "\u00d7" : "x") + kTie;
  const std::string text = "Quillfen needs a larger window: make the window at least " + std::to_string(kScreenCols) + by +
                           std::to_string(kScreenRows - 1) + " (it is " + std::to_string(cols) + by + std::to_string(rows) +
                           " now). Ctrl-C ends the program.";
  std::vector<std::string> wrapped;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && Utf8CharacterCount(line) + 1 + Utf8CharacterCount(word) > static_cast<std::size_t>(width)) {
      wrapped.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) wrapped.push_back(line);
  for (std::string& each : wrapped) std::replace(each.begin(), each.end(), kTie, ' ');
  return wrapped;
}

// Sets up the curses screen. A window larger than the library is told of later (kCentredLimit)
// must not be taken whole even for a moment: the library is started at the size it will be told.
SCREEN* NewScreen(const char* term) {
  winsize size{};
  const bool huge = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && (size.ws_row > kCentredLimit || size.ws_col > kCentredLimit);
  if (!huge) {
    use_tioctl(TRUE);
    return newterm(term, stdout, stdin);
  }
  // The library takes LINES and COLUMNS over the window's size; they are put back at once.
  const auto kept = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto keptLines = kept("LINES");
  const auto keptColumns = kept("COLUMNS");
  setenv("LINES", std::to_string(std::min<int>(size.ws_row, kScreenRows)).c_str(), 1);
  setenv("COLUMNS", std::to_string(std::min<int>(size.ws_col, kScreenCols)).c_str(), 1);
  SCREEN* screen = newterm(term, stdout, stdin);
  const auto putBack = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  putBack("LINES", keptLines);
  putBack("COLUMNS", keptColumns);
  return screen;
}

// The strings that switch bracketed paste on and off: the terminal type's own (the extended
// capabilities BE and BD), else xterm's for the families known to take them; none elsewhere.
void PasteModeStrings(const char* term, std::string& on, std::string& off) {
  const char* enable = Capability("BE");
  const char* disable = Capability("BD");
  if (enable != nullptr && disable != nullptr) {
    on = Unpadded(enable);
    off = Unpadded(disable);
    return;
  }
  static constexpr std::string_view kFamilies[] = {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty"};
  const std::string_view type = term != nullptr ? term : "";
  for (const std::string_view family : kFamilies) {
    if (type.starts_with(family)) {
      on = "\x1b[?2004h";
      off = "\x1b[?2004l";
      return;
    }
  }
}

class TerminalBackend;
TerminalBackend* activeBackend = nullptr;
std::terminate_handler previousTerminate = nullptr;

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, bool utf8, const TerminalOptions& options);
  ~TerminalBackend() override;

  bool HasColour() override { return depth_ != ColourDepth::None; }
  double Now() override;
  void CheckPoint(Machine& machine, CheckKind kind) override;
  std::uint64_t QuietCheckPoints() override;
  void Idle(Machine& machine, IdleKind kind, double seconds) override;
  void Sound(const SoundEvent& sound) override;
  void DropHeldKeys() override { held_.Clear(); }
  void Shutdown(Machine& machine) override;

  // Normal mode, cursor visible, signals as they were. Safe to call twice.
  void Restore();

 private:
  void ServiceSignals(Machine& machine);
  void ReadInput(Machine& machine, int timeoutMs);
  void OnMouse(Machine& machine, const MouseReport& report);
  void LeaveProgramMode();
  void EnterProgramModeAgain(Machine& machine);
  void Suspend(Machine& machine);
  void UpdateRestoreBytes();
  void TakeSize();
  void Present(Machine& machine);
  void DrawCells(const Console& console);
  void DrawNotice();
  int WindowRow(int row) const;
  void SetCursor(const Console& console);
  void SetCell(cchar_t& out, const Cell& cell) const;

  SCREEN* screen_;
  bool utf8_;
  bool mouse_;
  bool quiet_;
  ColourDepth depth_ = ColourDepth::None;
  int greyPair_ = 0;  // the pair of light grey on black
  KeyDecoder decoder_;
  TerminalInput input_{STDIN_FILENO};
  // Keys beyond what the type-ahead takes, handed on as it makes room: a paste loses nothing.
  HeldKeys held_;
  // Bracketed paste: the strings that switch it on and off; empty where the terminal lacks it.
  std::string pasteOn_;
  std::string pasteOff_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double lastInputCheck_ = -1;
  bool active_ = true;
  bool tooSmall_ = false;
  bool redrawAll_ = true;
  // The window's size as the terminal gives it; the curses library is told at most
  // kCentredLimit of each, or the screen's size beyond.
  int windowRows_ = 0;
  int windowCols_ = 0;
  // Where the 80 x 25 screen stands in a larger window.
  int top_ = 0;
  int left_ = 0;
  // The row a window of 24 rows leaves out (RowLeftOut), chosen at every drawing whatever the
  // window's size, so that a window made 24 rows high shows what one of 24 from the start does.
  int leftOut_ = 0;
  CellGrid shown_{};  // the cells as last drawn
  std::uint64_t drawnGeneration_ = 0;
  int cursorShown_ = -1;  // the curs_set value in force; -1 before the first
  int shapeShown_ = 0;  // the cursor shape set, as the shape string numbers it; 0: the terminal's own
  const char* setShape_ = nullptr;  // the terminal's cursor-shape string
};

TerminalBackend::TerminalBackend(SCREEN* screen, bool utf8, const TerminalOptions& options)
    : screen_(screen), utf8_(utf8), mouse_(options.mouse && Capability("kmous") != nullptr), quiet_(options.quiet),
      decoder_(utf8) {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  SignalKeysOn();
  if (!options.mono && has_colors() && start_color() == OK) {
    depth_ = DepthFor(COLORS, COLOR_PAIRS);
    // Where a pair is left over, light grey on black takes it, and pair 0, the colour of the
    // window around the screen, becomes the terminal's own colours.
    const int levels = depth_ == ColourDepth::Sixteen ? 16 : 8;
    if (depth_ != ColourDepth::None && COLOR_PAIRS > levels * levels && use_default_colors() == OK) {
      greyPair_ = levels * levels;
      init_pair(static_cast<short>(greyPair_), COLOR_WHITE, COLOR_BLACK);
    }
    for (int attr = 0; attr < 256; ++attr) {
      const CellLook look = LookOf(static_cast<std::uint8_t>(attr), depth_);
      if (depth_ != ColourDepth::None && look.pair != 0) {
        init_pair(static_cast<short>(look.pair), static_cast<short>(look.fore), static_cast<short>(look.back));
      }
    }
  }
  setShape_ = Capability("Ss");
  PasteModeStrings(std::getenv("TERM"), pasteOn_, pasteOff_);
  for (const NamedKey& named : TerminfoKeys()) {
    if (const char* sequence = Capability(named.capability)) decoder_.Define(sequence, named.key);
  }
  TakeSize();
  if (mouse_) SendNow(kMouseOn);
  if (!pasteOn_.empty()) SendNow(pasteOn_.c_str());
  UpdateRestoreBytes();
  signal_watch::SetProgramMode(true);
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
  curs_set(1);
  LeaveProgramMode();
  signal_watch::Uninstall();
}

// The terminal as the program found it; the curses library keeps what it needs to come back.
void TerminalBackend::LeaveProgramMode() {
  signal_watch::SetProgramMode(false);
  if (shapeShown_ != 0 && setShape_ != nullptr) SendNow(tiparm(setShape_, kDefaultShape));
  shapeShown_ = 0;
  if (mouse_) SendNow(kMouseOff);
  if (!pasteOff_.empty()) SendNow(pasteOff_.c_str());
  endwin();
  // Once more on the normal screen: some terminals keep the cursor's visibility with each screen.
  if (const char* normal = Capability("cnorm")) SendNow(normal);
}

// After a stop: the program's modes, the alternate screen and the cursor as they were (the
// curses library's first refresh sets them), keypad transmit, which it leaves off, the mouse,
// and every cell drawn again.
void TerminalBackend::EnterProgramModeAgain(Machine& machine) {
  TakeSize();
  Present(machine);
  keypad(stdscr, TRUE);
  if (mouse_) SendNow(kMouseOn);
  if (!pasteOn_.empty()) SendNow(pasteOn_.c_str());
  UpdateRestoreBytes();
  signal_watch::SetProgramMode(true);
}

void TerminalBackend::Suspend(Machine& machine) {
  LeaveProgramMode();
  signal_watch::StopSelf();
  // The continue that woke us is answered here.
  signal_watch::TakeContinued();
  EnterProgramModeAgain(machine);
}

// What a signal handler sends to leave the program's terminal modes, kept up to date with them.
void TerminalBackend::UpdateRestoreBytes() {
  std::string bytes = Unpadded(Capability("sgr0"));
  if (shapeShown_ != 0 && setShape_ != nullptr) bytes += Unpadded(tiparm(setShape_, kDefaultShape));
  if (mouse_) bytes += kMouseOff;
  bytes += pasteOff_;
  bytes += Unpadded(Capability("rmkx"));
  bytes += Unpadded(Capability("rmcup"));
  bytes += Unpadded(Capability("cnorm"));
  signal_watch::SetRestoreBytes(bytes);
}

double TerminalBackend::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalBackend::ServiceSignals(Machine& machine) {
  signal_watch::Drain();
  if (const int signal = signal_watch::EndingSignal()) throw RunEnded{128 + signal};
  if (signal_watch::TakeSuspend()) Suspend(machine);
  if (signal_watch::TakeContinued()) {
    // Stopped and continued from outside: whatever the shell did to the terminal is undone.
    LeaveProgramMode();
    EnterProgramModeAgain(machine);
  }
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
  // Everything that has arrived is decoded at once, so that an armed function key acts at
  // once even behind a long paste. Keys first, so that keys typed while the notice showed are
  // dropped even when a resize arrives with them.
  while (input_.HasPending()) {
    DecodedKey decoded = decoder_.Next(input_);
    switch (decoded.kind) {
      case DecodedKey::Kind::Break: throw RunEnded{kBreakStatus};
      case DecodedKey::Kind::Redraw:
        TakeSize();
        Present(machine);
        break;
      // While the notice shows, the program is not on the screen to take keys.
      case DecodedKey::Kind::Key:
        if (!tooSmall_) held_.Deliver(machine, decoded.key);
        break;
      // Reports that were not asked for change nothing.
      case DecodedKey::Kind::Mouse:
        if (!tooSmall_ && mouse_) OnMouse(machine, decoded.mouse);
        break;
      case DecodedKey::Kind::Refused:
        if (!tooSmall_) Sound({SoundEvent::Kind::Bell});
        break;
      case DecodedKey::Kind::Paste:
        if (!tooSmall_) held_.DeliverPaste(machine, std::move(decoded.pasted.text), decoded.pasted.cut);
        break;
      case DecodedKey::Kind::None: break;
    }
  }
  if (ready > 0 && fds[1].revents != 0) ServiceSignals(machine);
  // The terminal hung up without a signal reaching us: end as a hang-up would.
  if (input_.Closed()) throw RunEnded{128 + SIGHUP};
}

// A click on a function key's label acts as that key; the wheel scrolls where Up and Down do.
void TerminalBackend::OnMouse(Machine& machine, const MouseReport& report) {
  if (!report.press) return;
  if (report.button == kLeftButton) {
    if (WindowRow(1) != report.row - 1) return;
    if (const int n = FunctionKeyLabelAt(machine.console, 1, report.col - left_)) held_.Deliver(machine, FunctionKey(n));
  } else if ((report.button == kWheelUp || report.button == kWheelDown) && machine.keyboard.WheelScrolls()) {
    held_.Deliver(machine, ExtendedKey(report.button == kWheelUp ? scan::Up : scan::Down));
  }
}

void TerminalBackend::CheckPoint(Machine& machine, CheckKind) {
  held_.HandOn(machine);
  if (signal_watch::AnyPending() || Now() - lastInputCheck_ >= kCheckPointInterval) {
    ServiceSignals(machine);
    ReadInput(machine, 0);
  }
}

std::uint64_t TerminalBackend::QuietCheckPoints() {
  if (!held_.Empty() || signal_watch::AnyPending() || Now() - lastInputCheck_ >= kCheckPointInterval) return 0;
  return kQuietCheckPoints;
}

void TerminalBackend::Idle(Machine& machine, IdleKind, double seconds) {
  held_.HandOn(machine);
  ServiceSignals(machine);
  if (machine.keyboard.Pending()) return;
  Present(machine);
  // Round up, so that a pause about to end does not spin on a zero wait.
  const int timeoutMs = seconds < 0 ? -1 : static_cast<int>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
  ReadInput(machine, timeoutMs);
}

void TerminalBackend::Sound(const SoundEvent&) {
  if (active_ && !quiet_) beep();
}

void TerminalBackend::Shutdown(Machine&) { Restore(); }

// Also the answer to Ctrl-L: every cell is drawn again.
void TerminalBackend::TakeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    windowRows_ = size.ws_row;
    windowCols_ = size.ws_col;
  } else if (windowRows_ == 0) {
    windowRows_ = LINES;
    windowCols_ = COLS;
  }
  const bool huge = windowRows_ > kCentredLimit || windowCols_ > kCentredLimit;
  // Where the library cannot grow, it keeps the size it had, which is drawn within.
  (void)resizeterm(huge ? std::min(windowRows_, kScreenRows) : windowRows_,
                   huge ? std::min(windowCols_, kScreenCols) : windowCols_);
  tooSmall_ = LINES < kScreenRows - 1 || COLS < kScreenCols;
  top_ = tooSmall_ ? 0 : std::max(0, (LINES - kScreenRows) / 2);
  left_ = tooSmall_ ? 0 : (COLS - kScreenCols) / 2;
  redrawAll_ = true;
  clearok(curscr, TRUE);
}

void TerminalBackend::Present(Machine& machine) {
  if (!active_) return;
  const Console& console = machine.console;
  const int leftOut = RowLeftOut(console, leftOut_);
  // Every row below the one left out moves: the whole window is drawn again.
  if (leftOut != leftOut_ && LINES < kScreenRows) redrawAll_ = true;
  leftOut_ = leftOut;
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

// The 0-based window row of a screen row; -1 for the row a window of 24 rows leaves out.
int TerminalBackend::WindowRow(int row) const {
  if (LINES >= kScreenRows) return top_ + row - 1;
  if (row == leftOut_) return -1;
  return row < leftOut_ ? row - 1 : row - 2;
}

// Only the rows that changed since they were last drawn: a diagnostics line that shows the
// same figures costs nothing.
void TerminalBackend::DrawCells(const Console& console) {
  const bool all = redrawAll_;
  if (all) erase();
  redrawAll_ = false;
  drawnGeneration_ = console.Generation();
  const CellGrid& cells = console.Cells();
  cchar_t row[kScreenCols];
  for (int r = 0; r < kScreenRows; ++r) {
    const auto first = cells.begin() + r * kScreenCols;
    const auto shown = shown_.begin() + r * kScreenCols;
    if (!all && std::equal(first, first + kScreenCols, shown)) continue;
    std::copy(first, first + kScreenCols, shown);
    const int at = WindowRow(r + 1);
    if (at < 0) continue;
    for (int c = 0; c < kScreenCols; ++c) SetCell(row[c], first[c]);
    mvadd_wchnstr(at, left_, row, kScreenCols);
  }
}

void TerminalBackend::DrawNotice() {
  erase();
  const auto notice = NoticeLines(windowRows_, windowCols_, COLS, utf8_);
  for (int i = 0; i < static_cast<int>(notice.size()) && i < LINES; ++i) {
    mvaddstr(i, 0, notice[static_cast<std::size_t>(i)].c_str());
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
    const bool first = shapeShown_ == 0;
    SendNow(tiparm(setShape_, shape));
    shapeShown_ = shape;
    if (first) UpdateRestoreBytes();
  }
  move(std::max(0, WindowRow(console.Row())), left_ + std::min(console.Col(), kScreenCols) - 1);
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
  const int pair = depth_ == ColourDepth::None ? 0 : (look.pair == 0 ? greyPair_ : look.pair);
  setcchar(&out, text, attrs, static_cast<short>(pair), nullptr);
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
  if (!signal_watch::Install()) {
    throw TerminalStartError(std::string("cannot watch for signals: ") + std::strerror(errno), true);
  }
  // The terminal's description is a file to read: without a descriptor for it the library would
  // call the type unknown.
  if (const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC); spare >= 0) {
    ::close(spare);
  } else if (errno == EMFILE || errno == ENFILE) {
    const int err = errno;
    signal_watch::Uninstall();
    throw TerminalStartError(std::string("cannot read the description of terminal type '") + term +
                                 "': " + std::strerror(err), true);
  }
  SCREEN* screen = NewScreen(term);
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
  auto backend = std::make_unique<TerminalBackend>(screen, utf8, options);
  if (previousTerminate == nullptr) previousTerminate = std::set_terminate(RestoreThenTerminate);
  return backend;
}

}  // namespace qf
