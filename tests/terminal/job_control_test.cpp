// Suspended and continued under a job-control shell in the pseudo-terminal (a program whose
// process group has no such shell is orphaned, and the kernel discards its stop signals).
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "terminal_checks.h"
#include "terminfo_string.h"

namespace qf::testing {
namespace {

class ShellSession {
 public:
  ShellSession() : terminal_(Options()) {}
  PtyTerminal& Terminal() { return terminal_; }

  // Waits for the shell's prompt after the output read so far.
  bool Prompt() {
    const std::size_t from = terminal_.Output().size();
    return terminal_.ReadUntil([&] { return terminal_.Output().find("$ ", from) != std::string::npos; });
  }

  // Starts the probe from the shell and waits for its screen.
  void StartProbe() {
    terminal_.Send(std::string(TERMINAL_PROBE) + "\r");
    WaitForKnownScreen(terminal_);
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(terminal_.Row(row));
    return rows;
  }

  // Ends the probe with F10 and then the shell.
  int Finish() {
    terminal_.Send("\x1b[21~");
    Prompt();
    terminal_.Send("exit\r");
    return terminal_.WaitExit();
  }

 private:
  static PtyOptions Options() {
    PtyOptions options;
    options.argv = {"/bin/sh", "-i", "-m"};
    options.env = {{"PS1", "$ "}, {"ENV", nullptr}};
    return options;
  }
  PtyTerminal terminal_;
};

// The program's own modes: no echo, keys one at a time, Ctrl-C and Ctrl-Z as signals.
void ExpectProgramModes(const termios& modes) {
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(modes.c_lflag & ISIG, 0u);
}

TEST(JobControl, CtrlZSuspendsAndFgSetsTheTerminalUpAgain) {
  ShellSession shell;
  PtyTerminal& terminal = shell.Terminal();
  ASSERT_TRUE(shell.Prompt());
  const termios shellModes = terminal.Modes();
  shell.StartProbe();
  terminal.Send("b");  // a block cursor, the line editor's
  ASSERT_TRUE(terminal.ReadUntilRowHas(10, "KEY C98"));
  const auto screen = shell.Rows();

  terminal.Send("\x1a");
  ASSERT_TRUE(shell.Prompt()) << terminal.Output();
  EXPECT_TRUE(SameModes(terminal.Modes(), shellModes));
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  const std::string& out = terminal.Output();
  EXPECT_GT(out.rfind("\x1b[0 q"), out.rfind("\x1b[2 q"));
  // Bracketed paste off while the shell has the terminal, on again after fg.
  EXPECT_GT(out.rfind("\x1b[?2004l") + 1, out.rfind("\x1b[?2004h") + 1);

  const std::size_t before = terminal.Output().size();
  terminal.Send("fg\r");
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.AltScreen() && shell.Rows() == screen; }));
  terminal.Settle(50);
  EXPECT_EQ(shell.Rows(), screen);
  ExpectProgramModes(terminal.Modes());
  EXPECT_EQ(terminal.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  // Keypad transmit, which the arrow keys' strings depend on, is on again.
  EXPECT_NE(terminal.Output().find(TerminfoString("xterm-256color", "smkx"), before), std::string::npos);
  EXPECT_NE(terminal.Output().find("\x1b[?2004h", before), std::string::npos);
  terminal.Send("a");
  EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY C97"));
  EXPECT_EQ(shell.Finish(), 0);
}

TEST(JobControl, StoppedAndContinuedFromOutsideSetsTheTerminalUpAgain) {
  ShellSession shell;
  PtyTerminal& terminal = shell.Terminal();
  ASSERT_TRUE(shell.Prompt());
  const termios shellModes = terminal.Modes();
  shell.StartProbe();
  const auto screen = shell.Rows();

  kill(-terminal.ForegroundGroup(), SIGSTOP);
  ASSERT_TRUE(shell.Prompt()) << terminal.Output();
  // The shell takes the terminal back in its own modes and writes over the screen.
  terminal.SetModes(shellModes);
  terminal.Send("fg\r");
  ASSERT_TRUE(terminal.ReadUntil([&] { return shell.Rows() == screen; }));
  terminal.Settle(50);
  EXPECT_EQ(shell.Rows(), screen);
  ExpectProgramModes(terminal.Modes());
  terminal.Send("a");
  EXPECT_TRUE(terminal.ReadUntilRowHas(10, "KEY C97"));
  EXPECT_EQ(shell.Finish(), 0);
}

}  // namespace
}  // namespace qf::testing
