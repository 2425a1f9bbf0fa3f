// A FIFO under a data file's name, in a real (emulated) terminal: the run ends with the fatal
// error instead of hanging in open(), and the terminal is back as it was before the message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pty_terminal.h"
#include "terminal_checks.h"
#include "terminfo_string.h"

namespace qf::testing {
namespace {

TEST(DataFileKind, FifoUnderTheListFilesNameEndsTheRunWithTheTerminalRestored) {
  QuillfenFolder folder;
  std::filesystem::copy(QUILLFEN_SAMPLE_DIR, folder.Path());
  const auto list = folder.Path() / "386.SVV";
  std::filesystem::remove(list);
  ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0);
  PtyTerminal terminal(folder.Options());
  ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Press any key")) << terminal.Row(25);
  terminal.Settle(50);
  terminal.Send(" ");
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Row(5).find("CONTEXT SENSITIVE HELP") != std::string::npos; }))
      << terminal.Row(5);
  terminal.Settle(50);
  terminal.Send(" ");
  ASSERT_TRUE(terminal.ReadUntilRowHas(1, "F4=PRINT REPORT")) << terminal.Row(1);
  terminal.Settle(50);
  terminal.Send("c");
  EXPECT_EQ(terminal.WaitExit(), 1);
  ExpectRestored(terminal);
  const auto message = terminal.Output().rfind("not a regular file: 386.SVV");
  ASSERT_NE(message, std::string::npos) << terminal.Output().substr(terminal.Output().size() - 200);
  EXPECT_GT(message, terminal.Output().rfind(TerminfoString("xterm-256color", "rmcup")));
}

}  // namespace
}  // namespace qf::testing
