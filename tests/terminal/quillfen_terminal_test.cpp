// quillfen itself in a real (emulated) terminal, on the sample data: a paste, the mouse, a
// signal while the printer is stalled, and one in the middle of a report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pty_terminal.h"
#include "terminal_checks.h"
#include "terminfo_string.h"

namespace qf::testing {
namespace {

// Runs the quillfen program in an emulated terminal and checks what a user sees, hears and gets
// back from it. A test makes a folder of its own, starts the program with its printer set to a
// path in that folder, and walks through the screens by sending the bytes a terminal sends for
// keys, pastes and clicks. Each key waits for the text of the screen before it, and mostly for a
// short quiet too, since output arrives in pieces. The checks then read the emulated screen, the
// count of tones, the raw output, the exit status or the printer's file.
PtyOptions OnSampleData(const QuillfenFolder& folder, std::vector<std::string> extra = {}) {
  PtyOptions options;
  options.argv = {QUILLFEN_BINARY, "--printer", (folder.Path() / "printer").string()};
  for (auto& arg : extra) options.argv.push_back(std::move(arg));
  options.directory = QUILLFEN_SAMPLE_DIR;
  return options;
}

// Gives the first row, counted from 1, that holds the text, or 0 when none does; the tests use 0
// to check that a text is gone.
int RowWith(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (terminal.Row(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// Past the welcome screen and the page about the help, to the main menu.
void ToMainMenu(PtyTerminal& terminal) {
  // Fatal assertions need a function returning void, and a failure leaves only this helper: the
  // calling test goes on with its next line.
  ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Press any key")) << terminal.Row(25);
  // The test for the text runs after each piece of output, so the prompt can be seen before the
  // screen is complete; the key waits for 50 ms without output.
  terminal.Settle(50);
  terminal.Send(" ");
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "CONTEXT SENSITIVE HELP") != 0; }));
  terminal.Settle(50);
  terminal.Send(" ");
  ASSERT_TRUE(terminal.ReadUntilRowHas(1, "F4=PRINT REPORT")) << terminal.Row(1);
  terminal.Settle(50);
}

// From the start to the search window of the XT category, its first field waiting.
void ToSearchWindow(PtyTerminal& terminal) {
  ToMainMenu(terminal);
  terminal.Send("A");
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 >") != 0; }));
  terminal.Settle(100);
}

// Counts bytes, not cells: the result is a column only while the text before it in the row is
// ASCII, as a box-drawing character takes three bytes of UTF-8. A text that is not found gives 0,
// which is no column.
int ColumnOf(const PtyTerminal& terminal, int row, const std::string& text) {
  return static_cast<int>(terminal.Row(row).find(text)) + 1;
}

TEST(QuillfenTerminal, APasteIntoTheSearchFieldKeepsEveryCharacter) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToSearchWindow(terminal);
  const int bells = terminal.Bells();  // the search window's own tones
  // Twenty-five letters, exactly what the field holds, in one write and without paste markers, so
  // they arrive as very fast typing.
  terminal.Send("ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 > ABCDEFGHIJKLMNOPQRSTUVWXY") != 0; }));
  terminal.Settle(100);
  // A refused character would sound a tone, so an unchanged count means that none was turned away.
  EXPECT_EQ(terminal.Bells(), bells);
}

// Puts text between the markers a terminal sends around a paste once the program has asked for
// them.
std::string Bracketed(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

TEST(QuillfenTerminal, ABracketedPasteStaysInTheFieldItLandsIn) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToSearchWindow(terminal);
  // This sequence asks the terminal to mark pastes; without it a real terminal would send no
  // markers.
  EXPECT_NE(terminal.Output().find("\x1b[?2004h"), std::string::npos);
  int bells = terminal.Bells();
  // What passes the field's end is dropped with one tone; the line end starts no search.
  terminal.Send(Bracketed("Ashgrove 386SX-16 4MB 120MB HD SVGA Color Desktop with extra long words\r\n"));
  // The 25 characters that fit end inside "120MB", after its digits.
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 > Ashgrove 386SX-16 4MB 120") != 0; }));
  terminal.Settle(200);
  EXPECT_EQ(terminal.Bells(), bells + 1);
  EXPECT_EQ(RowWith(terminal, "Enter number of your choice"), 0);
  // A megabyte with control bytes and no end marker: text, never keys; the program goes on. (A
  // byte 3 the terminal driver turns into the break signal before the program sees it.)
  terminal.Send("\x1b[B");
  // The Down key has moved to the second field. Tones are counted afresh from here, so the first
  // paste's tone stays out of the second check.
  terminal.Settle(100);
  bells = terminal.Bells();
  // Each piece is 12 bytes: 386, a lone escape, the five bytes of F10, a NUL, an x and a carriage
  // return. The NUL is appended by itself because it would end a string literal. The loop stops
  // after 87,382 pieces, at 1,048,584 bytes.
  std::string flood;
  while (flood.size() < (1 << 20)) flood += std::string("386\x1b\x1b[21~") + std::string(1, '\0') + "x\r";
  terminal.Send("\x1b[200~" + flood);
  // Escapes and NULs are dropped and a carriage return becomes a blank, so a piece shows as
  // "386[21~x " and the field begins with two of them and part of a third.
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 2 > 386[21~x 386[21~x 386[") != 0; }, 10000))
      << terminal.Row(13);
  terminal.Settle(300);
  // One tone stands for the whole megabyte that did not fit, not one for each character.
  EXPECT_EQ(terminal.Bells(), bells + 1);
  // The same five bytes were text inside the flood. Sent after the quiet they are F10 again and
  // end the run, although no end marker ever came.
  terminal.Send("\x1b[21~");
  EXPECT_EQ(terminal.WaitExit(), 0);
  ExpectRestored(terminal);
}

TEST(QuillfenTerminal, APasteWhereOneKeyIsTakenIsItsFirstCharacter) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToMainMenu(terminal);
  // The menu takes a single key: the c chooses the category, and "ab" must not turn up in the
  // search field that opens next.
  terminal.Send(Bracketed("cab"));
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 >") != 0; }));
  terminal.Settle(200);
  EXPECT_NE(RowWith(terminal, "386"), 0);
  // The shaded block directly after the prompt means an empty field; a typed character would stand
  // between the two.
  EXPECT_NE(RowWith(terminal, "TEXT 1 > \u2592"), 0) << "nothing of the rest typed";
}

TEST(QuillfenTerminal, TypedLettersOfTheDataAndGlyphsOfControlCodes) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToSearchWindow(terminal);
  const int bells = terminal.Bells();
  // The note is the glyph of 13: a tone, not Enter.
  terminal.Send("m\xc3\xbcller\xe2\x99\xaa");
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 > müller\u2592") != 0; }));
  terminal.Settle(200);
  // The one new tone belongs to the refused note; the ü, two bytes of UTF-8, is taken as one
  // letter without a tone.
  EXPECT_EQ(terminal.Bells(), bells + 1);
  EXPECT_EQ(RowWith(terminal, "Enter number of your choice"), 0);
}

TEST(QuillfenTerminal, DiscardedTypeAheadTakesTheHeldKeysWithIt) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToSearchWindow(terminal);
  // Enter in the empty first field searches without a term and brings up the list.
  terminal.Send("\r");
  ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Enter number of your choice"));
  terminal.Settle(100);
  // PgUp on the first page is refused, and the refusal discards what was typed after it.
  terminal.Send("\x1b[5~" + std::string(27, '7'));
  // Waits for 1.5 seconds of quiet, ten times the default, so that digits taken late would be on
  // the screen before the check.
  terminal.Settle(1500);
  EXPECT_TRUE(terminal.ReadUntilRowHas(25, "Enter number of your choice"));
  // The number prompt is on this row, so a 7 that survived the refusal would show here.
  EXPECT_EQ(terminal.Row(25).find('7'), std::string::npos) << terminal.Row(25);
}

TEST(QuillfenTerminal, ClicksOnTheKeyLineAndTheWheelInTheHelpWindow) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToMainMenu(terminal);
  EXPECT_TRUE(terminal.MouseReported());
  // The click lands on the first letter of the label, looked up on the screen so that the test
  // does not depend on the key line's layout.
  terminal.Mouse(0, 1, ColumnOf(terminal, 1, "INFO."));
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "ORDERING  QUILLFEN") != 0; }));
  terminal.Settle(100);
  terminal.Send(" ");
  ASSERT_TRUE(terminal.ReadUntilRowHas(1, "F4=PRINT REPORT"));
  terminal.Settle(100);
  terminal.Mouse(0, 1, ColumnOf(terminal, 1, "F1=HELP"));
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "This is where every visit starts") != 0; }));
  terminal.Settle(100);
  // The line's place before scrolling is the reference: one wheel turn down must move it up by
  // exactly one row, and one turn up must bring it back.
  const int row = RowWith(terminal, "This is where every visit starts");
  terminal.Mouse(65, 12, 40);
  EXPECT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "This is where every visit starts") == row - 1; }));
  terminal.Mouse(64, 12, 40);
  EXPECT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "This is where every visit starts") == row; }));
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "This is where every visit starts") == 0; }));
  terminal.Settle(100);
  // The wheel at the menu changes nothing.
  const std::string menu = terminal.Row(10) + terminal.Row(25);
  terminal.Mouse(65, 12, 40);
  terminal.Settle(200);
  EXPECT_EQ(terminal.Row(10) + terminal.Row(25), menu);
  // The click on this label must end the program just as the key does, with status 0.
  terminal.Mouse(0, 1, ColumnOf(terminal, 1, "F10="));
  EXPECT_EQ(terminal.WaitExit(), 0);
  ExpectRestored(terminal);
}

TEST(QuillfenTerminal, NoMouseLeavesTheMouseToTheTerminal) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder, {"--no-mouse"}));
  ToMainMenu(terminal);
  EXPECT_FALSE(terminal.MouseReported());
  // The raw output is searched as well because MouseReported tells only the present state; a mode
  // switched on and off again would escape it.
  EXPECT_EQ(terminal.Output().find("\x1b[?1000h"), std::string::npos);
  terminal.Send("\x1b[21~");
  EXPECT_EQ(terminal.WaitExit(), 0);
}

// An empty string counts as blank too, as nothing other than a space is found in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The window of 24 rows shows the 25 rows of the other window but one: a blank one or the key
// line, never the cursor's; its cursor stands where the other's does.
void ExpectTheSameScreenButOneRow(const PtyTerminal& full, const PtyTerminal& short24, const std::string& step) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(full.Row(row));
  std::vector<std::string> shown;
  for (int row = 1; row <= 24; ++row) shown.push_back(short24.Row(row));
  int leftOut = 0;
  // Tries the rows in turn: takes one out of the 25 and compares the remaining 24 with the short
  // window. Where two neighbouring rows are equal, removing either gives the same list, and the
  // upper one is reported.
  for (int out = 1; out <= 25 && leftOut == 0; ++out) {
    std::vector<std::string> rest = rows;
    rest.erase(rest.begin() + (out - 1));
    if (rest == shown) leftOut = out;
  }
  ASSERT_NE(leftOut, 0) << step << ": row 1 " << shown[0] << "\nrow 24 " << shown[23];
  EXPECT_TRUE(leftOut == 1 || IsBlank(rows[static_cast<std::size_t>(leftOut - 1)])) << step << ": row " << leftOut;
  const auto [cursorRow, cursorCol] = full.CursorAt();
  EXPECT_NE(cursorRow, leftOut) << step;
  // Rows below the one left out move up by one: with row 2 left out, a cursor on row 25 must be on
  // row 24 of the short window, while one on row 1 stays there.
  EXPECT_EQ(short24.CursorAt(), std::make_pair(cursorRow < leftOut ? cursorRow : cursorRow - 1, cursorCol)) << step;
}

TEST(QuillfenTerminal, EightyByTwentyFourShowsEveryScreenOfASessionButARowItCanSpare) {
  struct Step {
    const char* what;
    std::string keys;
    int resizeTo;  // the full window made this many rows high after the keys; 0: left alone
    const char* shows;
  };
  // The steps form one session, each starting from the screen the step before it left, so one
  // cannot be moved or removed alone. The Enter that begins "the second term", for example, leaves
  // the field filled two steps earlier.
  const std::vector<Step> steps = {
      {"the welcome screen", "", 0, "Press any key"},
      {"the page about the help", " ", 0, "CONTEXT SENSITIVE HELP"},
      {"the main menu", " ", 0, "C. 386 Compatibles"},
      {"its help", "\x1bOP", 0, "This is where every visit starts"},
      {"its help at 24 rows", "", 24, "This is where every visit starts"},
      {"its help at 25 rows again", "", 25, "This is where every visit starts"},
      {"the main menu again", "\x1b", 0, "C. 386 Compatibles"},
      {"the printer prompt", "\x1b[14~", 0, "Output will be directed"},
      {"the printer prompt left", "\x1b", 0, "C. 386 Compatibles"},
      {"the diagnostics line", "~", 0, "Far="},
      {"the diagnostics line off", "~", 0, "C. 386 Compatibles"},
      {"the search window", "C", 0, "TEXT 1 >"},
      {"a term typed", "Fennick", 0, "TEXT 1 > Fennick"},
      {"the search help", "\x1bOP", 0, "Esc=Exit"},
      {"the search window again", "\x1b", 0, "TEXT 1 > Fennick"},
      {"the second term", "\r386-33", 0, "TEXT 2 > 386-33"},
      {"the list", "\r\r", 0, "Enter number of your choice"},
      {"an item number typed", "1", 0, "Fennick 386-33"},
      {"the item with six prices", "\r", 0, "Fennick 386-33 1MB 40MB HD VGA Color"},
      {"the list again", " ", 0, "Enter number of your choice"},
      {"the order information", "\x1b[15~", 0, "ORDERING  QUILLFEN"},
      {"the list after it", " ", 0, "Enter number of your choice"},
      {"the list's help", "\x1bOP", 0, "Esc=Exit"},
  };
  QuillfenFolder folder;
  PtyTerminal full(OnSampleData(folder));
  PtyOptions options = OnSampleData(folder);
  options.rows = 24;
  PtyTerminal short24(options);
  // Waits on row 25, which only the full window has. The first step sends no keys and lets both
  // windows settle.
  ASSERT_TRUE(full.ReadUntilRowHas(25, "Press any key"));
  for (const Step& step : steps) {
    full.Send(step.keys);
    short24.Send(step.keys);
    if (step.resizeTo != 0) full.Resize(step.resizeTo, 80);
    full.Settle(250);
    short24.Settle(250);
    EXPECT_NE(RowWith(full, step.shows), 0) << step.what;
    // Both windows now have 24 rows, so they must agree in each row and in the cursor, whether the
    // size was there from the start or came by a resize.
    if (step.resizeTo == 24) {
      for (int row = 1; row <= 24; ++row) EXPECT_EQ(full.Row(row), short24.Row(row)) << step.what << ": row " << row;
      EXPECT_EQ(full.CursorAt(), short24.CursorAt()) << step.what;
    } else {
      ExpectTheSameScreenButOneRow(full, short24, step.what);
    }
    // Later steps build on this screen and would only fail after it, so the test shows the full
    // window's rows and stops.
    if (::testing::Test::HasFailure()) {
      for (int row = 1; row <= 25; ++row) ADD_FAILURE() << row << " " << full.Row(row);
      return;
    }
  }
}

TEST(QuillfenTerminal, AfterTheRunOneLineSaysWhatThePrinterPrinted) {
  QuillfenFolder folder;
  PtyTerminal terminal(OnSampleData(folder));
  ToMainMenu(terminal);
  // Two reports in one run, so that the closing line has to add up their pages.
  for (int report = 1; report <= 2; ++report) {
    terminal.Send("\x1b[14~");
    ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Output will be directed to your printer"));
    terminal.Settle(50);
    terminal.Send("\r");
    ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Printing to "));
    terminal.Send("c");
    ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 >") != 0; }));
    terminal.Settle(100);
    terminal.Send("\r");
    ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Printed ")) << terminal.Row(25);
    terminal.Settle(100);
  }
  terminal.Send("\x1b[21~");
  EXPECT_EQ(terminal.WaitExit(), 0);
  ExpectRestored(terminal);
  std::ifstream in(folder.Path() / "printer", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string paper((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A form feed stands between two pages of a report and not after its last, so each of the two
  // reports has one page more than it has form feeds. Reports of three pages each would give 4
  // form feeds and 6 pages.
  const auto pages = std::count(paper.begin(), paper.end(), '\f') + 2;
  const std::string line = "quillfen: printed 2 reports, " + std::to_string(pages) + " pages, to " + (folder.Path() / "printer").string();
  const auto at = terminal.Output().rfind(line);
  ASSERT_NE(at, std::string::npos) << terminal.Output().substr(terminal.Output().size() - 200);
  // The line must follow the sequence that leaves the alternate screen, or it would vanish with
  // that screen. If the sequence were missing, rfind would give npos, the largest value, and the
  // check would fail too.
  EXPECT_GT(at, terminal.Output().rfind(TerminfoString("xterm-256color", "rmcup")));
}

TEST(QuillfenTerminal, QuietRingsNoBells) {
  struct Case {
    std::vector<std::string> args;
    bool rings;
  };
  for (const Case& c : {Case{{}, true}, Case{{"--quiet"}, false}, Case{{"-q"}, false}}) {
    QuillfenFolder folder;
    PtyTerminal terminal(OnSampleData(folder, c.args));
    ToMainMenu(terminal);
    terminal.Send("x");  // no such category: the long tone
    terminal.Send("\x1b[14~");
    // Keys are handled in order, so once this prompt shows, the x before it has been dealt with
    // and its tone, if there is one, has been sent.
    ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Output will be directed to your printer"));
    terminal.Settle(50);
    EXPECT_EQ(terminal.Bells() > 0, c.rings) << terminal.Bells();
  }
}

TEST(QuillfenTerminal, ASignalEndsTheRunWhileThePrinterIsStalled) {
  QuillfenFolder folder;
  const std::string fifo = (folder.Path() / "printer").string();
  // The pipe takes the printer file's place before the program starts, so the program finds it
  // under the path it was given.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that reads nothing, with the pipe already full: every write must wait.
  const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Linux writes blocks of up to 4096 bytes to a pipe whole or not at all, so the loop ends when
  // there is no room for another; as the descriptor does not block, that write fails instead of
  // waiting.
  const std::string block(4096, 'x');
  while (write(reader, block.data(), block.size()) > 0) {
  }
  PtyTerminal terminal(OnSampleData(folder));
  ToMainMenu(terminal);
  terminal.Send("\x1b[14~");  // F4: printed output
  ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Output will be directed to your printer"));
  terminal.Settle(50);
  terminal.Send("\r");
  terminal.Settle(300);
  terminal.Signal(SIGTERM);
  // Well before the device's 5 seconds have passed.
  EXPECT_EQ(terminal.WaitExit(2500), 128 + SIGTERM);
  ExpectRestored(terminal);
  // Kept open until the program has ended: without a reader its writes would fail at once instead
  // of waiting.
  close(reader);
}

// A signal the run does not answer itself, in the middle of a long report (here in a read of the
// list file): the lines the printer held back are in the file before the process ends.
TEST(QuillfenTerminal, ASignalInTheMiddleOfAReportLosesNoPrintedLine) {
  QuillfenFolder folder;
  // Works on a copy, because the list file is replaced below and the sample data must stay as it
  // is for the other tests.
  const std::filesystem::path data = folder.Path() / "data";
  std::filesystem::copy(QUILLFEN_SAMPLE_DIR, data);
  std::string list;
  // The 12000 lines come to 180,894 bytes, more than one block of 131,072, so that a second block
  // is there to be read.
  for (int n = 1; n <= 12000; ++n) list += "Item " + std::to_string(n) + "|1~1\r\n";
  std::ofstream(data / "386.SVV", std::ios::binary) << list;
  // After the sample pass's block of 128 KiB the report reads from the start again; the signal
  // comes in the read of its second block.
  constexpr std::size_t kBlock = 128 * 1024;
  const auto lastBefore = "Item " + std::to_string(std::count(list.begin(), list.begin() + kBlock, '\n')) + ".";
  // The environment list holds bare pointers, so this text and the signal's are kept in named
  // strings that outlive the options.
  const std::string after = std::to_string(2 * kBlock);
  const std::string signal = std::to_string(SIGQUIT);
  PtyOptions options;
  options.argv = {QUILLFEN_BINARY, "--printer", "text:" + (folder.Path() / "report.txt").string()};
  options.directory = data.string();
  // The preloaded library goes into the program's environment only; its settings name the list
  // file, the 262,144 bytes to let through and the signal to raise then.
  options.env = {{"LD_PRELOAD", QUILLFEN_FAILING_READS},
                 {"QUILLFEN_FAULT_FILE", "386.SVV"},
                 {"QUILLFEN_FAULT_AFTER", after.c_str()},
                 {"QUILLFEN_FAULT_KIND", "signal"},
                 {"QUILLFEN_FAULT_SIGNAL", signal.c_str()}};
  PtyTerminal terminal(options);
  ToMainMenu(terminal);
  terminal.Send("\x1b[14~");  // F4: printed output
  ASSERT_TRUE(terminal.ReadUntilRowHas(25, "Output will be directed to your printer"));
  terminal.Settle(50);
  terminal.Send("\r");
  terminal.Settle(100);
  terminal.Send("C");
  ASSERT_TRUE(terminal.ReadUntil([&] { return RowWith(terminal, "TEXT 1 >") != 0; }));
  terminal.Settle(100);
  terminal.Send("\r");
  EXPECT_EQ(terminal.WaitExit(5000), 128 + SIGQUIT);
  ExpectRestored(terminal);
  std::ifstream in(folder.Path() / "report.txt", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(printed.starts_with("Reporting on all.\n"));
  // Item 8811 came from the block read just before the signal, so finding it shows that the output
  // reached the file up to that point.
  EXPECT_NE(printed.find(lastBefore), std::string::npos) << "the lines held back are written";
}

}  // namespace
}  // namespace qf::testing
