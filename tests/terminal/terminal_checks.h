// What the real-terminal tests share: the probe's options and known screen, a folder for a run
// of quillfen, and the checks that the terminal is back as it was.
#pragma once
#include <termios.h>

#include <filesystem>
#include <string>

#include "pty_terminal.h"

namespace qf::testing {

PtyOptions Probe(std::string term = "xterm-256color");
// Reads until the probe's known screen is complete.
void WaitForKnownScreen(PtyTerminal& terminal);
bool StartsWith(const std::string& text, const std::string& start);

// The same input, output, control and local modes and control characters.
bool SameModes(const termios& a, const termios& b);

// The terminal is back in normal mode: its modes as they were at the start, the normal screen
// and the cursor visible, the terminal's own cursor shape, and the terminal's own strings for
// leaving program mode after the ones for entering it, bracketed paste off after it was on.
void ExpectRestored(const PtyTerminal& terminal, const std::string& term = "xterm-256color");

// A folder of its own for a run of quillfen, removed afterwards.
class QuillfenFolder {
 public:
  QuillfenFolder();
  ~QuillfenFolder();
  const std::filesystem::path& Path() const { return path_; }
  // Monochrome, so that a run needs no colour file.
  PtyOptions Options() const;

 private:
  std::filesystem::path path_;
};

}  // namespace qf::testing
