// A program run in a pseudo-terminal, its output fed to a libvterm screen, for the tests.
#pragma once
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::testing {

struct PtyOptions {
  std::vector<std::string> argv;
  // Environment changes for the child: a value of nullptr removes the variable.
  std::vector<std::pair<std::string, const char*>> env;
  std::string term = "xterm-256color";  // empty: TERM unset
  std::string directory;                // empty: stay where we are
  int rows = 25;
  int cols = 80;
  bool stdinFromNull = false;
  bool ignoreHangup = false;  // start the program with SIGHUP ignored, as nohup does
  bool ignoreAlarm = false;   // start it with SIGALRM ignored
  bool blockAlarm = false;    // start it with SIGALRM blocked
  int descriptors = 0;        // when set, the most descriptors it may have, none but 0-2 open
};

struct ScreenCell {
  std::string text;  // UTF-8; a blank for an empty cell
  int fore = -1;     // indexed colour, or -1 for the terminal's default
  int back = -1;
  bool bold = false;
};

class PtyTerminal {
 public:
  explicit PtyTerminal(const PtyOptions& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Send(std::string_view bytes);
  // Sends a mouse click (button 0) or wheel turn (64 up, 65 down) at a 1-based cell, as a
  // terminal with extended mouse reports does.
  void Mouse(int button, int row, int col);
  void Resize(int rows, int cols);
  // Writes over the screen as another program on the same terminal would.
  void Scribble(std::string_view bytes);
  void Signal(int signal);
  // Closes the terminal's side of the pty, as a terminal window that is closed does.
  void Hangup();

  // Reads output until the test holds (checked after each piece); false after maxMs.
  bool ReadUntil(const std::function<bool()>& test, int maxMs = 5000);
  bool ReadUntilRowHas(int row, std::string_view text, int maxMs = 5000);
  // Reads until no output has come for quietMs.
  void Settle(int quietMs = 150);
  // Reads to the end of the output and waits for the program: its exit status, 128 + n for
  // signal n, or -1 when it has not ended within maxMs.
  int WaitExit(int maxMs = 5000);

  // 1-based, as the program counts.
  ScreenCell Cell(int row, int col) const;
  std::string Row(int row) const;
  const std::string& Output() const { return output_; }
  // The terminal's modes when the program started, and now.
  const termios& StartModes() const { return startModes_; }
  termios Modes() const;
  // Sets the terminal's modes, as a shell does when it takes the terminal back.
  void SetModes(const termios& modes);
  // The process group the terminal sends its signals to (the foreground job).
  int ForegroundGroup() const;
  // Whether mouse reports are asked for.
  bool MouseReported() const { return mouseMode_ != 0; }
  bool AltScreen() const { return altScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }
  int Bells() const { return bells_; }
  // The 1-based row and column of the terminal's cursor.
  std::pair<int, int> CursorAt() const;

 private:
  // One read of at most waitMs: the bytes read, 0 for none yet, -1 at the end of the output.
  int ReadOnce(int waitMs);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnBell(void* user);

  int master_ = -1;
  int pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  std::string output_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  int mouseMode_ = 0;
  int bells_ = 0;
  termios startModes_{};
};

}  // namespace qf::testing
