/*
 * Sets up runs of the probe and of quillfen for the terminal tests and checks the terminal
 * afterwards. A test gives the options to a PtyTerminal, waits for the known screen before it
 * sends keys, and calls ExpectRestored once the program has ended. That check reads the order of
 * events from offsets in the recorded output: a higher offset came later.
 */
#include "terminal_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "terminfo_string.h"

namespace qf::testing {

PtyOptions Probe(std::string term) {
  PtyOptions options;
  options.argv = {TERMINAL_PROBE};
  options.term = std::move(term);
  return options;
}

void WaitForKnownScreen(PtyTerminal& terminal) {
  // Needs a window of at least 25 by 80; tests with other sizes wait for their own last cell.
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(25, 80).text == "Z" && terminal.Row(10).find("KEY none") == 0; }))
      << terminal.Row(1);
  terminal.Settle(50);
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

void ExpectRestored(const PtyTerminal& terminal, const std::string& term) {
  EXPECT_TRUE(SameModes(terminal.Modes(), terminal.StartModes())) << "terminal modes";
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_FALSE(terminal.MouseReported());
  const std::string& out = terminal.Output();
  const auto last = [&](const char* capability) {
    const std::string sequence = TerminfoString(term, capability);
    EXPECT_FALSE(sequence.empty()) << capability;
    // Searching for an empty string would match at the end of the output and pass for a late
    // sequence.
    return sequence.empty() ? std::string::npos : out.rfind(sequence);
  };
  const auto leave = last("rmcup");
  const auto normalCursor = last("cnorm");
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(normalCursor, std::string::npos);
  // A missing smcup fails here too, as npos is the largest value.
  EXPECT_GT(leave, last("smcup"));
  // The terminal's own cursor shape after the last one the program set; never the shape string
  // for "normal", which on these terminals is a steady block.
  const auto lastShape = std::max(out.rfind("\x1b[4 q") + 1, out.rfind("\x1b[2 q") + 1);
  // npos + 1 wraps to 0, so 0 means neither shape was sent. A shape at offset 40 gives 41, and the
  // reset must then start past 40.
  if (lastShape != 0) {
    EXPECT_GT(out.rfind("\x1b[0 q") + 1, lastShape);
  }
  const auto hidden = last("civis");
  if (hidden != std::string::npos) {
    EXPECT_GT(normalCursor, hidden);
  }
  // Bracketed paste off again after the last time it was switched on.
  const auto pasteOn = out.rfind("\x1b[?2004h");
  if (pasteOn != std::string::npos) {
    EXPECT_GT(out.rfind("\x1b[?2004l") + 1, pasteOn + 1);
  }
}

namespace {
// Tells folders of one process apart; the process id in the name separates test processes running
// together.
std::atomic<int> folderCount{0};
}  // namespace

QuillfenFolder::QuillfenFolder()
    : path_(std::filesystem::temp_directory_path() /
            ("quillfen-terminal-" + std::to_string(getpid()) + "-" + std::to_string(folderCount++))) {
  std::filesystem::create_directories(path_);
}

QuillfenFolder::~QuillfenFolder() { std::filesystem::remove_all(path_); }

PtyOptions QuillfenFolder::Options() const {
  PtyOptions options;
  options.argv = {QUILLFEN_BINARY};
  options.directory = path_.string();
  options.env = {{"NO_COLOR", "1"}};
  return options;
}

}  // namespace qf::testing
