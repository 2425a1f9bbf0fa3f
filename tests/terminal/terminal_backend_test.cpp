// The terminal back end in a real (emulated) terminal: drawing, keys, sizes and restoring.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "terminal_checks.h"
#include "terminfo_string.h"

namespace qf::testing {
namespace {


// PC colour numbers as the terminal's colour numbers.
constexpr int kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A terminfo folder with a terminal type of sixteen colours and exactly the 256 pairs needed,
// pair 0 among them, as xterm-16color has (which Debian keeps in a package of its own).
class SixteenColourTerminfo {
 public:
  // Writes a terminfo source into a folder of its own and has tic compile it there; Folder() then
  // serves as TERMINFO. The process number in the name keeps test processes running side by side
  // apart.
  SixteenColourTerminfo() : folder_(std::filesystem::temp_directory_path() / ("quillfen-terminfo-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    const auto source = folder_ / "sixteen.src";
    // The first mention of a capability wins in terminfo, so colors and pairs must come before
    // use=. The unnamed stream is closed at the end of this statement, so tic finds the whole
    // text.
    std::ofstream(source) << "quillfen-16color|sixteen colours and 256 pairs,\n\tcolors#16, pairs#256, use=xterm-256color,\n";
    const std::string command = "tic -x -o '" + folder_.string() + "' '" + source.string() + "' 2>/dev/null";
    made_ = std::system(command.c_str()) == 0;
  }
  ~SixteenColourTerminfo() { std::filesystem::remove_all(folder_); }
  bool Made() const { return made_; }
  std::string Folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  bool made_ = false;
};

TEST(TerminalScreen, DrawsAllSixteenColoursAndTheCodePageGlyphs) {
  SixteenColourTerminfo terminfo;
  ASSERT_TRUE(terminfo.Made());
  // options.env holds bare pointers, so the string needs a name that outlives the construction of
  // PtyTerminal.
  const std::string folder = terminfo.Folder();
  for (const char* term : {"xterm-256color", "quillfen-16color"}) {
    PtyOptions options = Probe(term);
    options.env = {{"TERMINFO", folder.c_str()}};
    PtyTerminal terminal(options);
    WaitForKnownScreen(terminal);
    for (int i = 0; i < 16; ++i) {
      const ScreenCell fore = terminal.Cell(1, i + 1);
      EXPECT_EQ(fore.text, std::string(1, "0123456789ABCDEF"[i]));
      // PC numbers have blue in bit 0 and red in bit 2, the terminal's the other way round: PC 1
      // is 4 here, and 11 (1011) is 14 (1110).
      EXPECT_EQ(fore.fore, kTerminal[i]) << term << " foreground " << i;
      EXPECT_EQ(fore.back, 0) << term;
      // With sixteen colours, 8 to 15 must come as colour numbers of their own and not as bold.
      EXPECT_FALSE(fore.bold) << term;
      EXPECT_EQ(terminal.Cell(2, i + 1).back, kTerminal[i]) << term << " background " << i;
    }
    EXPECT_PRED2(StartsWith, terminal.Row(3), "┌─┐│└┘═║╔╗╚╝╬░▒▓█");
    // NUL is a blank; no other control byte reaches the terminal as a control.
    EXPECT_PRED2(StartsWith, terminal.Row(4), " ☺•◘○◙♪←⌂ ");
    EXPECT_PRED2(StartsWith, terminal.Row(5), "é£ü ");
    EXPECT_EQ(terminal.Cell(25, 80).fore, kTerminal[14]);
  }
}

TEST(TerminalScreen, EightColourTerminalShowsBrightAsBold) {
  PtyTerminal terminal(Probe("xterm"));
  WaitForKnownScreen(terminal);
  for (int i = 0; i < 16; ++i) {
    const ScreenCell fore = terminal.Cell(1, i + 1);
    // Masking with 7 drops the brightness: PC 12 becomes 4, red, which the terminal numbers 1, and
    // the missing 8 must show as bold.
    EXPECT_EQ(fore.fore, kTerminal[i & 7]) << "foreground " << i;
    EXPECT_EQ(fore.bold, i >= 8) << "foreground " << i;
    // A bright background has no bold to turn to: it shows as its dark form.
    EXPECT_EQ(terminal.Cell(2, i + 1).back, kTerminal[i & 7]) << "background " << i;
  }
}

TEST(TerminalScreen, MonochromeSendsNoColours) {
  PtyOptions options = Probe();
  options.argv.push_back("--mono");
  PtyTerminal terminal(options);
  WaitForKnownScreen(terminal);
  for (int i = 0; i < 16; ++i) {
    // -1 is the terminal's own colour, as ColourIndex reports it; brightness is left to bold
    // alone.
    EXPECT_EQ(terminal.Cell(1, i + 1).fore, -1) << i;
    EXPECT_EQ(terminal.Cell(2, i + 1).back, -1) << i;
    EXPECT_EQ(terminal.Cell(1, i + 1).bold, i >= 8) << i;
  }
}

TEST(TerminalScreen, LineDrawingWorksWithoutUtf8) {
  PtyOptions options = Probe();
  options.env = {{"LC_ALL", "C"}};
  PtyTerminal terminal(options);
  WaitForKnownScreen(terminal);
  // Double lines become single ones; xterm's set has no block, so its own substitute shows.
  EXPECT_PRED2(StartsWith, terminal.Row(3), "┌─┐│└┘─│┌┐└┘┼▒▒▒#");
  // The terminal's line-drawing set includes a pound sign, which is why £ survives while é and ü
  // turn into question marks.
  EXPECT_PRED2(StartsWith, terminal.Row(5), "?£? ");
}

TEST(TerminalKeys, KeysArriveAsKeyStrings) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  // The literals are split after \x1b because a hex escape runs on over hex digits: \x1b1 would be
  // one number. The letter a shows as its code, 97, and é as its place in code page 437, 130.
  const std::vector<Case> cases = {
      {"\x1bOP", "KEY F1"},     {"\x1b[15~", "KEY F5"}, {"\x1b[20~", "KEY F9"},  {"\x1bOA", "KEY Up"},
      {"\x1b[B", "KEY Down"},   {"\x1bOH", "KEY Home"}, {"\x1b[6~", "KEY PgDn"}, {"\x1b[3~", "KEY Del"},
      {"\x1b", "KEY Esc"},      {"\x1b" "1", "KEY F1"}, {"\x1b" "9", "KEY F9"},  {"a", "KEY C97"},
      {"\xc3\xa9", "KEY C130"}, {"\x7f", "KEY BS"},     {"\r", "KEY Enter"},     {"\t", "KEY Tab"},
  };
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  for (const Case& c : cases) {
    // Between keys, a different one, so that each case shows a change.
    terminal.Send("z");
    ASSERT_TRUE(terminal.ReadUntilRowHas(10, "KEY C122"));
    terminal.Send(c.bytes);
    // Waiting for the result before the next z matters most after a lone Esc: an Esc with z close
    // behind could read as Alt+z.
    EXPECT_TRUE(terminal.ReadUntilRowHas(10, c.shown)) << c.shown << ": " << terminal.Row(10);
  }
  // Alt+0 is F10, which ends the probe.
  terminal.Send("\x1b" "0");
  EXPECT_EQ(terminal.WaitExit(), 0);
}

TEST(TerminalKeys, KeysReachTheProgramAtCheckPoints) {
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  terminal.Send("L");
  // The bell tells that the loop is running; an x sent earlier could be taken as an ordinary key.
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Bells() == 1; }));
  terminal.Send("x");
  EXPECT_TRUE(terminal.ReadUntilRowHas(10, "LOOP ENDED BY C120")) << terminal.Row(10);
}

TEST(TerminalScreen, CursorHidesShowsAndTakesTheBlockShape) {
  PtyTerminal terminal(Probe());
  WaitForKnownScreen(terminal);
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  // Each wait below asks for a state that differs from the one before it, so old output cannot
  // satisfy it.
  terminal.Send("h");
  EXPECT_TRUE(terminal.ReadUntil([&] { return !terminal.CursorVisible(); }));
  terminal.Send("b");
  EXPECT_TRUE(terminal.ReadUntil([&] { return terminal.CursorVisible() && terminal.CursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  terminal.Send("v");
  EXPECT_TRUE(terminal.ReadUntil([&] { return terminal.CursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
  terminal.Send("t");
  EXPECT_TRUE(terminal.ReadUntil([&] { return terminal.Bells() == 1; }));
}

// The notice's words, its lines joined.
bool NoticeHas(const PtyTerminal& terminal, const std::string& words) {
  std::string text;
  // The notice wraps according to the window's width. Cutting the trailing blanks and joining the
  // rows with one space lets a phrase be found wherever its lines break.
  for (int row = 1; row <= 6; ++row) {
    std::string line = terminal.Row(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + " ";
  }
  return text.find(words) != std::string::npos;
}

TEST(TerminalScreen, SmallTerminalShowsANoticeAndTakesNoKeys) {
  PtyOptions options = Probe();
  options.rows = 20;
  options.cols = 60;
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.ReadUntil([&] { return NoticeHas(terminal, "make the window at least 80 × 24 (it is 60 × 20 now)"); }))
      << terminal.Row(1);
  terminal.Send("q");
  terminal.Settle(100);
  terminal.Resize(25, 80);
  WaitForKnownScreen(terminal);
  EXPECT_PRED2(StartsWith, terminal.Row(1), "0123456789ABCDEF");
  EXPECT_EQ(terminal.Cell(1, 12).fore, kTerminal[11]);
  // Smaller again, and back: the screen comes back whole.
  terminal.Resize(23, 100);
  ASSERT_TRUE(terminal.ReadUntil([&] { return NoticeHas(terminal, "(it is 100 × 23 now)"); }));
  // A larger window: the screen stands in its middle (rows 3 to 27, columns 11 to 90), the
  // rest blank in the terminal's own colours.
  terminal.Resize(30, 100);
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Cell(27, 90).text == "Z"; })) << terminal.Row(27);
  terminal.Settle(50);
  EXPECT_EQ(terminal.Cell(3, 11).text, "0");
  EXPECT_EQ(terminal.Cell(3, 22).fore, kTerminal[11]);
  EXPECT_EQ(terminal.Cell(5, 11).text, "┌");
  EXPECT_EQ(terminal.Cell(4, 26).back, kTerminal[15]);
  for (const auto& [row, col] : {std::pair{1, 1}, std::pair{3, 10}, std::pair{3, 91}, std::pair{30, 100}, std::pair{28, 50}}) {
    EXPECT_EQ(terminal.Cell(row, col).text, " ") << row << "," << col;
    EXPECT_EQ(terminal.Cell(row, col).back, -1) << row << "," << col;
  }
  // Ctrl-C still ends the program while the notice shows.
  terminal.Resize(10, 40);
  ASSERT_TRUE(terminal.ReadUntil([&] { return terminal.Row(1).find("Quillfen needs") == 0 && NoticeHas(terminal, "(it is 40 × 10 now)"); }));
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
}

TEST(TerminalScreen, AHugeWindowTooShortShowsTheNoticeWithItsSize) {
  PtyOptions options = Probe();
  options.rows = 10;
  options.cols = 40000;
  PtyTerminal terminal(options);
  EXPECT_TRUE(terminal.ReadUntil([&] { return NoticeHas(terminal, "(it is 40000 × 10 now)"); }));
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
  ExpectRestored(terminal);
}

TEST(TerminalRestore, RestoredOnEveryWayOut) {
  struct Case {
    const char* what;
    std::string keys;
    int signal;
    int status;
  };
  const std::vector<Case> cases = {
      {"F10", "\x1b[21~", 0, 0},
      {"Ctrl-C", "\x03", 0, 128 + SIGINT},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"SIGINT", "", SIGINT, 128 + SIGINT},
      {"uncaught exception", "X", 0, 128 + SIGABRT},
      // Signals the run does not answer itself: the handler puts the terminal back.
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT},
      {"SIGUSR1", "", SIGUSR1, 128 + SIGUSR1},
      {"SIGUSR2", "", SIGUSR2, 128 + SIGUSR2},
      {"SIGALRM", "", SIGALRM, 128 + SIGALRM},
      {"SIGVTALRM", "", SIGVTALRM, 128 + SIGVTALRM},
      {"SIGPROF", "", SIGPROF, 128 + SIGPROF},
      {"SIGXCPU", "", SIGXCPU, 128 + SIGXCPU},
      {"SIGSEGV", "", SIGSEGV, 128 + SIGSEGV},
      {"SIGABRT", "", SIGABRT, 128 + SIGABRT},
      {"a real-time signal", "", SIGRTMIN + 1, 128 + SIGRTMIN + 1},
      // Busy where no check point comes: the signal still ends the run.
      {"SIGTERM while hung", "H", SIGTERM, 128 + SIGTERM},
      {"Ctrl-C while hung", "H\x03", 0, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    PtyTerminal terminal(Probe());
    WaitForKnownScreen(terminal);
    // A block cursor, then hidden: the terminal's own shape and a visible cursor must come back.
    terminal.Send("bh");
    ASSERT_TRUE(terminal.ReadUntil([&] { return !terminal.CursorVisible(); }));
    if (!c.keys.empty()) terminal.Send(c.keys);
    if (c.signal != 0) {
      // Lets the program take the keys first, so that SIGTERM finds it already hung in the H case.
      terminal.Settle(50);
      terminal.Signal(c.signal);
    }
    // WaitExit gives 128 + n both for death by signal n and for an exit with that number, so this
    // does not tell the two apart.
    EXPECT_EQ(terminal.WaitExit(), c.status) << c.what;
    ExpectRestored(terminal, "xterm-256color");
    // An ASSERT that fails inside a helper leaves just that helper, so the loop asks here and
    // stops at the first failing case, whose name it adds.
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "in the case: " << c.what;
      return;
    }
  }
}

// One ending signal ends a run that is busy where no check point comes, a second after it,
// whatever the shell left SIGALRM as; a SIGALRM of someone else's stays ignored where it was.
TEST(TerminalRestore, AHungRunEndsOnOneSignalWhateverSigalrmWasLeftAs) {
  struct Case {
    const char* what;
    bool ignoreAlarm;
    bool blockAlarm;
    std::string keys;
    int signal;
    std::string after;  // keys sent after the signal
    int status;
  };
  const Case cases[] = {
      {"SIGALRM ignored, SIGTERM", true, false, "H", SIGTERM, "", 128 + SIGTERM},
      {"SIGALRM blocked, Ctrl-C", false, true, "H\x03", 0, "", 128 + SIGINT},
      {"SIGALRM ignored and blocked, SIGHUP", true, true, "H", SIGHUP, "", 128 + SIGHUP},
      {"SIGALRM ignored, then one comes", true, false, "", SIGALRM, "\x1b[21~", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyOptions options = Probe();
    options.ignoreAlarm = c.ignoreAlarm;
    options.blockAlarm = c.blockAlarm;
    PtyTerminal terminal(options);
    WaitForKnownScreen(terminal);
    if (!c.keys.empty()) terminal.Send(c.keys);
    if (c.signal != 0) {
      terminal.Settle(50);
      terminal.Signal(c.signal);
    }
    if (!c.after.empty()) {
      terminal.Settle(50);
      terminal.Send(c.after);
    }
    EXPECT_EQ(terminal.WaitExit(), c.status);
    ExpectRestored(terminal, "xterm-256color");
  }
}

TEST(TerminalRestore, TerminalGoneWithoutASignalEndsTheRun) {
  PtyOptions options = Probe();
  // With SIGHUP ignored, the closed pty cannot end the program by signal; it has to notice that
  // its terminal is gone.
  options.ignoreHangup = true;
  PtyTerminal terminal(options);
  WaitForKnownScreen(terminal);
  terminal.Hangup();
  // Hangup closed the master, so WaitExit has nothing to read and goes straight to waiting for the
  // child.
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGHUP);
}

TEST(TerminalStart, RefusesWhatItCannotUse) {
  struct Case {
    const char* what;
    std::string term;
    bool stdinFromNull;
    int descriptors;
    const char* message;
    int status;
  };
  for (const Case& c :
       {Case{"unknown type", "no-such-terminal", false, 0, "unknown terminal type 'no-such-terminal'", 2},
        Case{"no type", "", false, 0, "terminal type is not set", 2},
        Case{"no cursor addressing", "dumb", false, 0, "'dumb' cannot place the cursor", 2},
        Case{"input not a terminal", "xterm-256color", true, 0, "needs a terminal", 2},
        // The signal watch's pipe takes two, the terminal's description one.
        Case{"four descriptors", "xterm-256color", false, 4, "quillfen: cannot watch for signals: Too many open files", 1},
        Case{"five descriptors", "xterm-256color", false, 5,
             "quillfen: cannot read the description of terminal type 'xterm-256color': Too many open files", 1}}) {
    PtyOptions options;
    options.argv = {QUILLFEN_BINARY};
    options.term = c.term;
    options.stdinFromNull = c.stdinFromNull;
    options.descriptors = c.descriptors;
    PtyTerminal terminal(options);
    EXPECT_EQ(terminal.WaitExit(), c.status) << c.what;
    EXPECT_NE(terminal.Output().find(c.message), std::string::npos) << c.what << ": " << terminal.Output();
    EXPECT_FALSE(terminal.AltScreen()) << c.what;
  }
}

TEST(TerminalRestore, QuillfenRestoresTheTerminalOnSigterm) {
  QuillfenFolder folder;
  // Without this file the program stops with status 1, as the next test shows, and never gets to
  // wait for a key.
  std::ofstream(folder.Path() / "HelloPUB") << "Welcome to the test screen\r\n";
  PtyTerminal terminal(folder.Options());
  EXPECT_TRUE(terminal.ReadUntilRowHas(25, "Press any key")) << terminal.Row(25);
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGTERM);
  ExpectRestored(terminal, "xterm-256color");
}

TEST(TerminalRestore, QuillfenRestoresTheTerminalBeforeAFatalErrorsMessage) {
  QuillfenFolder folder;  // no welcome screen file
  PtyTerminal terminal(folder.Options());
  EXPECT_EQ(terminal.WaitExit(), 1);
  ExpectRestored(terminal, "xterm-256color");
  const auto message = terminal.Output().rfind("HelloPUB");
  ASSERT_NE(message, std::string::npos);
  // A message written before rmcup would vanish with the alternate screen. If rmcup is missing,
  // rfind gives npos, the largest value, and the check fails too.
  EXPECT_GT(message, terminal.Output().rfind(TerminfoString("xterm-256color", "rmcup")));
}

}  // namespace
}  // namespace qf::testing
