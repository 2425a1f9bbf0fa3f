// The printer in the run of the program: the switch at the main menu, a printer that is not ready,
// F2 in the middle of a report, the list ending after it, and reports longer than the item table.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/report_fixture.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

// Most tests here script keys into a whole run of the program and then check three things: the
// screens taken at each <DUMP>, the sounds made, and the bytes that reached the printer. Snapshots
// are numbered from 0 in the order of the <DUMP> marks, so adding a mark to a key string shifts
// the indexes used below it. The fixture builds the list files and the expected paper from the
// same item count, so the two have to change together. The last test starts the real binary in a
// child process instead, because it needs a file size limit that must not apply to the test
// itself.
const std::string kOnPrompt = "Output will be directed to your printer. F1=Help  ESC=cancel  Enter to proceed.";
const std::string kNotReady = "Printer works better when turned on and on line.  Correct and touch enter";

bool RowHas(const Snapshot& s, int row, const std::string& text) { return Text(s, row).find(text) != std::string::npos; }

bool MainMenuShown(const Snapshot& s) { return RowHas(s, 8, " Quillfen ") && RowHas(s, 10, "A. XT  Compatibles"); }

// The report of "Item 1" to "Item count", each with its own price of n dollars from Acme.
std::string NumberedReport(int count) {
  // The 0x0F byte is sent when printing is switched on, before any report line. The R after it is
  // not a hex digit, so the escape ends where it should.
  std::string report = "\x0FReporting on all.\r\n";
  for (int n = 1; n <= count; ++n) {
    report += AcmeOfferLine("Item " + std::to_string(n), Dollars(n)) + "\r\n";
    // A form feed follows each 52nd item only while more items come: 52 items give none, 53 give
    // one.
    if (n % 52 == 0 && n < count) report += '\x0C';
  }
  return report;
}

FixtureFiles Numbered(int count) {
  auto files = CategoryFixture(NumberedItems(count), NumberedPrices(count), {kAcme});
  files["ZQPrint"] = Lines({"PRINTING HELP FIXTURE", "second line"});
  return files;
}

TEST(PrinterSession, F1AtThePromptShowsThePrintingHelpAndThePromptWaitsOn) {
  // The first Esc closes the help and the second answers the prompt, which is why the prompt is
  // expected in snapshot 1 and gone in snapshot 2.
  const auto r = RunScenario(Numbered(1), std::string(kToMainMenu) + "<F4><F1><DUMP><ESC><DUMP><ESC><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  bool helpShown = false;
  for (int row = 1; row <= kScreenRows; ++row) helpShown = helpShown || RowHas(r.snapshots.at(0), row, "PRINTING HELP FIXTURE");
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kOnPrompt));
  EXPECT_FALSE(RowHas(r.snapshots.at(2), 25, kOnPrompt));
  EXPECT_EQ(r.snapshots.at(2).sounds, std::vector<std::string>{"tone 2000 0.3"});
  // Cancelling at the prompt sends nothing at all, not even the condensed byte.
  EXPECT_EQ(r.printed, "");
}

TEST(PrinterSession, F1AtTheNotReadyMessageShowsThePrintingHelpAndTheMessageWaitsOn) {
  ScenarioOptions options;
  // On Linux /dev/full can be opened, but writes to it fail with "no space left", which makes a
  // printer that is never ready.
  options.printer = "/dev/full";
  const auto r = RunScenario(Numbered(1), std::string(kToMainMenu) + "<F4><ENTER><F1><DUMP><ESC><DUMP><F2>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  bool helpShown = false;
  for (int row = 1; row <= kScreenRows; ++row) helpShown = helpShown || RowHas(r.snapshots.at(0), row, "PRINTING HELP FIXTURE");
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kNotReady));
  EXPECT_TRUE(r.snapshots.at(1).sounds.empty());  // no new attempt until a key
}

TEST(PrinterSession, SwitchedOnAndOffAtTheMenuTheDeviceGetsTheCondensedByteOnly) {
  const auto r = RunScenario(Numbered(1), std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP><F4><DUMP> <DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.snapshots.at(1).sounds, std::vector<std::string>{"tone 2000 0.3"});
  // The message is 67 characters long and starts in column 8.
  EXPECT_EQ(Text(r.snapshots.at(2), 25, 8, 67), "Printer output will now be discontinued. Press any key to continue.");
  // The blank in the key string is the "any key" that the message waits for.
  EXPECT_EQ(Text(r.snapshots.at(3), 25), std::string(80, ' '));
  EXPECT_EQ(r.printed, "\x0F");
}

TEST(PrinterSession, APrinterThatIsNotReadyAsksAgainAfterEachKeyAndF2Leaves) {
  ScenarioOptions options;
  options.printer = "/dev/full";
  const auto r = RunScenario(
      Numbered(3), std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP><ENTER><DUMP><F2><DUMP><F4><DUMP>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  // The tone belongs to the answered prompt, the two bells to the failed attempt.
  const std::vector<std::string> firstTry{"tone 2000 0.3", "bell", "bell"};
  EXPECT_EQ(r.snapshots.at(1).sounds, firstTry);
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kNotReady));
  // A snapshot holds only the sounds made since the one before it, so the second attempt shows its
  // two bells without the tone.
  EXPECT_EQ(r.snapshots.at(2).sounds, (std::vector<std::string>{"bell", "bell"}));
  EXPECT_TRUE(RowHas(r.snapshots.at(2), 25, kNotReady));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(3)));
  // Printed output is off again: F4 offers to switch it on.
  EXPECT_TRUE(RowHas(r.snapshots.at(4), 25, kOnPrompt));
}

// With the diagnostics line on, row 25 says why the printer is not ready for as long as it is not.
TEST(PrinterSession, TheDiagnosticsLineShowsWhyThePrinterIsNotReady) {
  ScenarioOptions options;
  // The folder does not exist, so opening the file fails and the reason is the path followed by
  // the system's error text.
  options.printer = "no-folder/LPT1.PRN";
  const auto r = RunScenario(Numbered(3), std::string(kToMainMenu) + "~<F4><ENTER><DUMP><ENTER><DUMP><F2><WAIT 4><DUMP>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string reason = "no-folder/LPT1.PRN: No such file or directory";
  // 16 blanks, 45 characters of reason and 19 blanks fill the 80 columns, so nothing else may be
  // left on the row.
  EXPECT_EQ(Text(r.snapshots.at(0), 25), std::string(16, ' ') + reason + std::string(19, ' '));
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, reason));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(2)));
  EXPECT_TRUE(RowHas(r.snapshots.at(2), 25, "Far="));
}

TEST(PrinterSession, AfterTheReportTheListEndsAndPrintedOutputIsOff) {
  const auto r = RunScenario(Numbered(3), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><DUMP><F4><DUMP><ESC>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 25, kOnPrompt));
  // The next search shows its page on the screen and prints nothing.
  EXPECT_TRUE(RowHas(r.snapshots.at(2), 4, "Item 1"));
  // Exact equality also proves that the second search added nothing, not even another condensed
  // byte.
  EXPECT_EQ(r.printed, NumberedReport(3));
}

TEST(PrinterSession, LeavingTheListWithoutAReportAlsoSwitchesPrintedOutputOff) {
  // Esc leaves the search window before a report starts, so the paper holds only the byte from
  // switching on.
  const auto r = RunScenario(Numbered(3), std::string(kToMainMenu) + "<F4><ENTER>a<ESC><F4><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(RowHas(r.snapshots.at(0), 25, kOnPrompt));
  EXPECT_EQ(r.printed, "\x0F");
}

TEST(PrinterSession, AnErrorOnTheSamplePageIsShownNotPrinted) {
  auto files = Numbered(3);
  // The broken line goes first in the list so that it falls on the sample page, which is shown
  // before any search is entered.
  files["XT.SVV"] = "Broken|x~1\r\n" + files["XT.SVV"];
  const auto r = RunScenario(files, std::string(kToMainMenu) + "<F4><ENTER>a<DUMP><ESC>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(RowHas(r.snapshots.at(0), 2, "*************Error unpacking Broken|x~1 vdrnum= 0"));
  EXPECT_EQ(r.printed, "\x0F");
}

TEST(PrinterSession, F2InTheMiddleOfAReportStopsItAtOnce) {
  // <AFTER 12> holds F2 back by counting check points, not time, so the report is cut at the same
  // place on a fast or a slow machine.
  const auto r = RunScenario(Numbered(30), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><AFTER 12><F2><DUMP>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string whole = NumberedReport(30);
  // Whole lines, the start of the report, and far from all of it.
  ASSERT_GT(r.printed.size(), std::string("\x0FReporting on all.\r\n").size());
  EXPECT_LT(r.printed.size(), whole.size() / 2);
  // What was printed must be an exact beginning of the full report: nothing skipped, repeated or
  // added when the key came.
  EXPECT_EQ(whole.substr(0, r.printed.size()), r.printed);
  EXPECT_TRUE(r.printed.ends_with("\r\n"));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
  EXPECT_TRUE(RowHas(r.snapshots.at(1), 4, "Item 1"));  // on the screen: printed output went off
}

// Items of three offers each, F2 at every check point from the report's start on: the key stops
// the report at its own line, also in the middle of an item's lines, so each later check point
// leaves at most one more line on paper.
TEST(PrinterSession, F2InTheMiddleOfAnItemsLinesStopsTheReportAtThatLine) {
  std::string list;
  for (int n = 1; n <= 20; ++n) list += "Item " + std::to_string(n) + "|" + std::to_string(3 * n - 2) + "~3\r\n";
  const auto files = CategoryFixture(list, NumberedPrices(60));
  const auto lineEnds = [](const std::string& paper) { return std::count(paper.begin(), paper.end(), '\n'); };
  const auto whole = RunScenario(files, std::string(kToMainMenu) + "<F4><ENTER>a<ENTER>");
  ASSERT_EQ(whole.status, 0) << whole.error;
  ASSERT_EQ(lineEnds(whole.printed), 61) << "the header and three lines an item";
  long previous = -1;
  for (int at = 1; at <= 40; ++at) {
    SCOPED_TRACE("F2 after " + std::to_string(at) + " check points");
    const auto r = RunScenario(files, std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><AFTER " + std::to_string(at) + "><F2>");
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(whole.printed.substr(0, r.printed.size()), r.printed);
    const long lines = lineEnds(r.printed);
    ASSERT_TRUE(lines == 0 || r.printed.ends_with("\r\n"));
    ASSERT_LT(lines, 61) << "stopped before the end";
    if (previous >= 0) {
      ASSERT_LE(lines - previous, 1);
    }
    previous = lines;
  }
}

// 805 items make 15 full pages of 52 lines and a last one of 25, so 15 form feeds are expected as
// well.
TEST(PrinterSession, AReportOfMoreItemsThanTheTableHoldsPrintsThemAll) {
  const auto r = RunScenario(Numbered(805), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.printed, NumberedReport(805));
  EXPECT_TRUE(MainMenuShown(r.snapshots.at(0)));
}

struct BinaryRun {
  // The child's exit code, or 128 plus the signal number if a signal ended it; -1 means that no
  // child was started.
  int status = -1;
  std::vector<std::string> snapshots;  // JSON lines
};

// quillfen itself, headless in dir, with a limit on the size of the files it writes; snapshots
// come back through a pipe, which the limit does not touch.
BinaryRun RunLimited(const std::filesystem::path& dir, const std::string& keys, rlim_t fileSizeLimit) {
  // The temporary stream is closed at the end of this statement, so the keys are on disk before
  // the child starts.
  std::ofstream(dir / "keys.txt", std::ios::binary) << keys;
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    // _exit keeps the child from running the test program's exit handlers or flushing its copied
    // buffers. 126 means the folder could not be entered, 127 that the program could not be
    // started.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit stays as getrlimit reported it.
    limit.rlim_cur = fileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execl(QUILLFEN_BINARY, QUILLFEN_BINARY, "--keys", "keys.txt", "--screen-out", "-", "--printer", "LPT1.PRN",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  BinaryRun run;
  std::string json;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pollfd fd{out[0], POLLIN, 0};
    // Reading while the child runs keeps the pipe from filling up and blocking it. The one-second
    // timeout lets the deadline be checked even when no output comes.
    if (::poll(&fd, 1, 1000) > 0) {
      char buffer[65536];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      // End of file arrives only when no write end of the pipe is open, which is why the parent
      // closed its own copy before the loop.
      if (n <= 0) break;
      json.append(buffer, static_cast<std::size_t>(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed at the deadline gives 128 + 9 = 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(json);
  for (std::string line; std::getline(lines, line);) run.snapshots.push_back(line);
  return run;
}

TEST(PrinterSession, AFileThatFillsUpInTheMiddleOfAReportKeepsWhatItTookAndF2Leaves) {
  namespace fs = std::filesystem;
  const TempFolder folder("qf-printing");
  const fs::path dir = folder.path();
  for (const auto& [name, bytes] : Numbered(10)) folder.Write(name, bytes);
  // The limit falls in the middle of the fourth item's line.
  const std::string whole = NumberedReport(10);
  // 20 bytes are the condensed byte, the 17-character header and its line end; 130 are one offer
  // line of 128 columns and its line end. The remaining 60 pass the 56 columns of the description
  // and stop inside the price.
  const rlim_t limit = 20 + 3 * 130 + 60;
  // The dumps come after the failed write, after a second attempt with Enter, and after F2.
  const auto run = RunLimited(dir, std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><DUMP><ENTER><DUMP><F2><DUMP>", limit);
  const std::string printed = folder.Read("LPT1.PRN");
  // Going over a file size limit raises SIGXFSZ, which ends a process by default, so status 0 also
  // shows that the program survives the signal.
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snapshots.size(), 4u);  // three dumps and the last snapshot
  EXPECT_NE(run.snapshots[0].find(kNotReady), std::string::npos);
  EXPECT_NE(run.snapshots[1].find(kNotReady), std::string::npos);
  EXPECT_NE(run.snapshots[2].find("A. XT  Compatibles"), std::string::npos);
  // The second attempt must neither repeat nor lose bytes that the file had already taken.
  EXPECT_EQ(printed, whole.substr(0, limit));
}

}  // namespace
}  // namespace qf::test
